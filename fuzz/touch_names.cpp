// Cell names reaching the board: one name a line, any bytes. After every
// name the traced path holds distinct neighbouring cells of the board, no
// more than maxPathLen, spells touchStr, and its group shows exactly the
// segments that join them.
#include <cstdint>
#include <fstream>
#include <string>

#include "board/game_scene.h"
#include "fuzz/fuzz_world.h"

namespace {

void Setup(FuzzWorld& fw) {
  std::ofstream(fw.textRoot + "/Data/lst_0.txt") << "1234,5678,90123,456789,1111,2222\n";
  FUZZ_CHECK(fw.BuildGame() != nullptr);
}

void CheckPath(const GameScene& g) {
  const auto& path = g.touchPath;
  FUZZ_CHECK(static_cast<int>(path.size()) <= g.maxPathLen);
  std::string spelled;
  for (std::size_t k = 0; k < path.size(); ++k) {
    FUZZ_CHECK(g.cellInfos.contains(path[k].i, path[k].j));
    spelled += g.cellInfos(path[k].i, path[k].j)->letter;
    for (std::size_t m = 0; m < k; ++m) FUZZ_CHECK(!(path[m] == path[k]));
    if (k > 0) FUZZ_CHECK(GameScene::IsAdjacentCoord(path[k - 1].i, path[k - 1].j, path[k].i, path[k].j));
  }
  FUZZ_CHECK(spelled == g.touchStr);
  if (g.lineGroupIndex < static_cast<int>(g.lineGroups.size())) {
    const auto& lines = g.lineGroups[static_cast<std::size_t>(g.lineGroupIndex)].lines;
    const std::size_t shown = path.empty() ? 0 : path.size() - 1;
    for (std::size_t k = 0; k < lines.size(); ++k) FUZZ_CHECK((lines[k]->pointCount == 2) == (k < shown));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static WorldKeeper keeper(Setup);
  keeper.Get();
  GameScene& g = *GameScene::Inst;
  // Each input starts a fresh press.
  g.touchPath.clear();
  g.touchStr.clear();
  g.DrawPathLines(g.touchPath, CommonRQ::actingColor);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    g.JustTouchOn(text.substr(start, end - start));
    CheckPath(g);
    start = end + 1;
  }
  keeper.Count();
  return 0;
}
