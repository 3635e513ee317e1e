// The level file: whatever a level file holds, reading it never crashes and
// yields exactly the usable entries of its first line, and one placement
// pass over them lays every target it places as a chain of distinct
// neighbouring cells that spells it.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_scene.h"
#include "fuzz/fuzz_world.h"

namespace {

// What the reader must return, worked out the plain way: the first line
// without a leading byte-order mark and without carriage returns, cut at
// commas, keeping entries of 1 to maxLen digits.
std::vector<std::string> Expected(std::string_view text, std::size_t maxLen) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string line;
  for (char c : text) {
    if (c == '\n') break;
    if (c != '\r') line += c;
  }
  std::vector<std::string> out;
  std::string entry;
  auto finish = [&] {
    bool digits = !entry.empty() && entry.size() <= maxLen;
    for (char c : entry) digits = digits && c >= '0' && c <= '9';
    if (digits) out.push_back(entry);
    entry.clear();
  };
  for (char c : line) {
    if (c == ',')
      finish();
    else
      entry += c;
  }
  finish();
  return out;
}

void Setup(FuzzWorld& fw) {
  std::ofstream(fw.textRoot + "/Data/lst_0.txt") << "1\n";
  FUZZ_CHECK(fw.BuildGame() != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static WorldKeeper keeper(Setup);
  FuzzWorld& fw = keeper.Get();
  GameScene& g = *GameScene::Inst;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(fw.textRoot + "/Data/lst_0.txt", std::ios::binary | std::ios::trunc);
    out << text;
  }
  const std::vector<std::string> entries = g.ReadLevelList("Data/lst_0");
  FUZZ_CHECK(entries == Expected(text, static_cast<std::size_t>(g.maxPathLen)));

  g.targets.clear();
  g.ClearLetters();
  g.PlaceTargets(entries);
  FUZZ_CHECK(g.targets.size() <= entries.size());
  Grid<int> claimedBy(g.rowCount, g.colCount);
  for (std::size_t t = 0; t < g.targets.size(); ++t) {
    const TargetEntry& e = g.targets[t];
    FUZZ_CHECK(e.str == entries[t]);  // placed in file order, none skipped
    FUZZ_CHECK(!e.found);
    FUZZ_CHECK(e.sLst.size() == e.str.size());
    for (std::size_t k = 0; k < e.sLst.size(); ++k) {
      const Coord c = e.sLst[k];
      FUZZ_CHECK(g.cellInfos.contains(c.i, c.j));
      FUZZ_CHECK(g.cellInfos(c.i, c.j)->letter == std::string(1, e.str[k]));
      for (std::size_t m = 0; m < k; ++m) FUZZ_CHECK(!(e.sLst[m] == c));
      if (k > 0) FUZZ_CHECK(GameScene::IsAdjacentCoord(e.sLst[k - 1].i, e.sLst[k - 1].j, c.i, c.j));
    }
  }
  // Letters only where a placed target passes.
  for (const TargetEntry& e : g.targets)
    for (const Coord& c : e.sLst) claimedBy(c.i, c.j) = 1;
  for (int i = 0; i < g.rowCount; ++i)
    for (int j = 0; j < g.colCount; ++j) FUZZ_CHECK(claimedBy(i, j) == 1 || g.cellInfos(i, j)->letter.empty());
  keeper.Count();
  return 0;
}
