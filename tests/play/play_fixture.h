#pragma once
// A built game scene on a level file of our own, and the pointer moves a
// player makes on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "engine/object.h"
#include "engine/world.h"
#include "tests/support/run_script.h"
#include "tests/support/test_world.h"
#include "ui/game_face.h"

// Readable cells in failure messages.
inline void PrintTo(const Coord& c, std::ostream* os) { *os << "(" << c.i << "," << c.j << ")"; }

class PlayTest : public ::testing::Test {
 protected:
  std::unique_ptr<TestWorld> tw;
  GameScene* gs = nullptr;
  std::string root;

  // Writes `levelLine` as the first line of level `level`, stores that level
  // as the one to play and builds it.
  void Build(const std::string& levelLine, int level = 0, std::uint64_t seed = 1) {
    MakeWorld(levelLine, level, seed);
    tw->BuildGame();
    gs = GameScene::Inst;
    ASSERT_NE(gs, nullptr);
    ASSERT_TRUE(gs->built);
    labelColors.clear();
    for (std::size_t k = 0; k < gs->targetLabels.size(); ++k) labelColors.push_back(LabelText(k)->color);
  }

  // Label text colours right after the build.
  std::vector<eng::Color> labelColors;

  // The same, without building: the scene is loaded and nothing has run.
  void MakeWorld(const std::string& levelLine, int level = 0, std::uint64_t seed = 1) {
    root = MakeTempDir();
    std::filesystem::create_directories(root + "/Data");
    std::ofstream(root + "/Data/lst_" + std::to_string(level) + ".txt") << levelLine << "\n";
    tw = std::make_unique<TestWorld>(1080, 2340, 420.0f, seed, root);
    if (level != 0) tw->store.SetInt(CommonRQ::KEY_CURR_LEVEL, level);
  }

  void TearDown() override {
    tw.reset();
    if (!root.empty()) std::filesystem::remove_all(root);
  }

  eng::World& W() { return **tw; }

  eng::Vec2 CellPt(int i, int j) { return W().camera().WorldToScreen(gs->cellPositions(i, j)); }
  eng::Vec2 CellPt(Coord c) { return CellPt(c.i, c.j); }

  void DownOn(Coord c) {
    const eng::Vec2 p = CellPt(c);
    tw->Down(p.x, p.y);
  }
  void MoveTo(Coord c) {
    const eng::Vec2 p = CellPt(c);
    tw->Move(p.x, p.y);
  }
  // Press on the first cell and move through the rest, still held.
  void Hold(const std::vector<Coord>& cells) {
    if (cells.empty()) return;
    DownOn(cells[0]);
    for (std::size_t k = 1; k < cells.size(); ++k) MoveTo(cells[k]);
  }
  // A whole trace: press, moves, release.
  void Trace(const std::vector<Coord>& cells) {
    Hold(cells);
    tw->Up();
  }

  std::string Letters(const std::vector<Coord>& cells) {
    std::string s;
    for (const Coord& c : cells) s += gs->cellInfos(c.i, c.j)->letter;
    return s;
  }

  eng::Color DigitColor(Coord c) { return gs->cellObjs(c.i, c.j).inst->GetInChildren<eng::WorldText>()->color; }
  eng::WorldText* LabelText(std::size_t k) { return gs->targetLabels[k].inst->GetInChildren<eng::WorldText>(); }

  // The shown segments of group g.
  int ShownSegments(int g) {
    int n = 0;
    for (eng::LineSegment* l : gs->lineGroups[static_cast<std::size_t>(g)].lines)
      if (l->pointCount == 2 && l->object()->activeInHierarchy()) ++n;
    return n;
  }

  // Some path of neighbouring, distinct cells spelling `s` that uses at least
  // one cell outside `avoid` (empty when the grid has none).
  std::vector<Coord> FindOtherPath(const std::string& s, const std::vector<Coord>& avoid) {
    std::vector<Coord> path;
    for (int i = 0; i < gs->rowCount; ++i)
      for (int j = 0; j < gs->colCount; ++j)
        if (Search(s, avoid, {i, j}, path)) return path;
    return {};
  }

  bool Search(const std::string& s, const std::vector<Coord>& avoid, Coord c, std::vector<Coord>& path) {
    const std::size_t k = path.size();
    if (gs->cellInfos(c.i, c.j)->letter != std::string(1, s[k])) return false;
    if (GameScene::GetCoordIndex(path, c.i, c.j) != -1) return false;
    path.push_back(c);
    if (path.size() == s.size()) {
      bool outside = false;
      for (const Coord& p : path) outside = outside || GameScene::GetCoordIndex(avoid, p.i, p.j) == -1;
      if (outside) return true;
    } else {
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
          const Coord n{c.i + di, c.j + dj};
          if ((di || dj) && gs->cellInfos.contains(n.i, n.j) && Search(s, avoid, n, path)) return true;
        }
    }
    path.pop_back();
    return false;
  }

  // Index in targets of the first entry with these digits.
  std::size_t TargetIndex(const std::string& s) {
    for (std::size_t k = 0; k < gs->targets.size(); ++k)
      if (gs->targets[k].str == s) return k;
    ADD_FAILURE() << "no target " << s;
    return 0;
  }
};

// A snake of n distinct neighbouring cells through the top rows: along row
// 0 to the right, back along row 1, and so on.
inline std::vector<Coord> Snake(int n, int cols = 10) {
  std::vector<Coord> out;
  for (int k = 0; k < n; ++k) {
    const int i = k / cols;
    const int j = (i % 2 == 0) ? k % cols : cols - 1 - k % cols;
    out.emplace_back(i, j);
  }
  return out;
}
