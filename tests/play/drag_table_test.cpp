// Drags as a finger makes them, at three screens: diagonal sweeps that miss
// the shared corner, straight runs, wobbly runs and fast flicks. Each must
// give the path the player meant, no side cell picked up, no cell skipped.
#include <cmath>
#include <ostream>
#include <sstream>

#include "tests/play/play_fixture.h"

namespace {

struct Profile {
  int w;
  int h;
  float dpi;
};

void PrintTo(const Profile& p, std::ostream* os) { *os << p.w << "x" << p.h << " at " << p.dpi << " dpi"; }

constexpr Profile kProfiles[] = {{1080, 2340, 420.0f}, {720, 1280, 320.0f}, {768, 1024, 160.0f}};

struct Drag {
  const char* what;
  Coord from;
  Coord to;
  float offsetMm;  // sideways from the line of centres (diagonals: from the corners)
  float wobble;    // sideways swing, in cell pitches
  float step;      // distance between pointer samples, in cell pitches
};

// Cells from `from` to `to` along a row, column or diagonal.
std::vector<Coord> Line(Coord from, Coord to) {
  std::vector<Coord> out;
  const int di = (to.i > from.i) - (to.i < from.i);
  const int dj = (to.j > from.j) - (to.j < from.j);
  for (Coord c = from;; c = {c.i + di, c.j + dj}) {
    out.push_back(c);
    if (c == to) break;
  }
  return out;
}

std::string Show(const std::vector<Coord>& p) {
  std::ostringstream os;
  for (const Coord& c : p) os << "[" << c.i << "," << c.j << "]";
  return os.str();
}

class DragTable : public PlayTest, public ::testing::WithParamInterface<Profile> {
 protected:
  void SetUp() override {
    const Profile p = GetParam();
    root = MakeTempDir();
    std::filesystem::create_directories(root + "/Data");
    std::ofstream(root + "/Data/lst_0.txt") << "123,456\n";
    tw = std::make_unique<TestWorld>(p.w, p.h, p.dpi, 1, root);
    tw->BuildGame();
    gs = GameScene::Inst;
    ASSERT_NE(gs, nullptr);
    ASSERT_TRUE(gs->built);
  }

  float Pitch() { return CellPt(5, 6).x - CellPt(5, 5).x; }
  float MmToPx(float mm) { return mm * GetParam().dpi / 25.4f; }

  // Presses at the start, moves in steps along the line (shifted sideways
  // and swinging as the case says) to the end, and returns the held path.
  std::vector<Coord> Run(const Drag& d) {
    const eng::Vec2 a = CellPt(d.from);
    const eng::Vec2 b = CellPt(d.to);
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const eng::Vec2 dir{(b.x - a.x) / len, (b.y - a.y) / len};
    const eng::Vec2 side{-dir.y, dir.x};
    const float pitch = Pitch();
    const float off = MmToPx(d.offsetMm);
    const float stepPx = d.step * pitch;
    const int n = static_cast<int>(std::ceil(len / stepPx));
    for (int k = 0; k <= n; ++k) {
      const float s = std::min(len, static_cast<float>(k) * stepPx);
      // The swing is off phase with the cells, so it peaks at varied points.
      const float swing = d.wobble * pitch * std::sin(s / pitch * 2.0f * 3.14159265f / 1.3f);
      const float x = a.x + dir.x * s + side.x * (off + swing);
      const float y = a.y + dir.y * s + side.y * (off + swing);
      if (k == 0)
        tw->Down(x, y);
      else
        tw->Move(x, y);
    }
    std::vector<Coord> path = gs->touchPath;
    tw->Up();
    tw->Frames(8);
    return path;
  }

  void Check(const std::vector<Drag>& drags) {
    for (const Drag& d : drags) {
      const std::vector<Coord> want = Line(d.from, d.to);
      const std::vector<Coord> got = Run(d);
      EXPECT_EQ(Show(got), Show(want)) << d.what << " offset " << d.offsetMm << " mm, wobble " << d.wobble << ", step "
                                       << d.step << " pitch (pitch " << Pitch() << " px)";
    }
  }
};

TEST_P(DragTable, DiagonalSweepsBesideTheCornerKeepToTheDiagonal) {
  std::vector<Drag> drags;
  for (float mm : {0.0f, 0.1f, 0.2f, 0.25f, 0.5f, 1.0f, 1.5f})
    for (float sign : {1.0f, -1.0f}) {
      drags.push_back({"down-right", {2, 2}, {6, 6}, sign * mm, 0.0f, 0.02f});
      drags.push_back({"down-left", {2, 7}, {6, 3}, sign * mm, 0.0f, 0.02f});
      drags.push_back({"up-right", {8, 1}, {5, 4}, sign * mm, 0.0f, 0.02f});
    }
  Check(drags);
}

TEST_P(DragTable, StraightAndWobblyRunsPickEveryCell) {
  std::vector<Drag> drags;
  for (float wobble : {0.0f, 0.3f}) {
    drags.push_back({"row", {5, 0}, {5, 9}, 0.0f, wobble, 0.02f});
    drags.push_back({"row back", {3, 8}, {3, 1}, 0.0f, wobble, 0.02f});
    drags.push_back({"column", {0, 4}, {10, 4}, 0.0f, wobble, 0.02f});
    drags.push_back({"diagonal", {1, 1}, {8, 8}, 0.0f, wobble, 0.02f});
    drags.push_back({"anti-diagonal", {9, 2}, {3, 8}, 0.0f, wobble, 0.02f});
  }
  Check(drags);
}

TEST_P(DragTable, FastDragsCountTheCellsCrossedBetweenSamples) {
  // Three cells per frame: the cells between two samples count, in order.
  Check({{"row", {4, 0}, {4, 9}, 0.0f, 0.0f, 3.0f},
         {"column", {10, 7}, {1, 7}, 0.0f, 0.0f, 3.0f},
         {"diagonal", {0, 0}, {9, 9}, 0.0f, 0.0f, 3.0f},
         {"diagonal beside the corners", {9, 0}, {3, 6}, 1.0f, 0.0f, 3.0f},
         {"wobbly row", {7, 0}, {7, 9}, 0.0f, 0.3f, 1.5f}});
}

TEST_P(DragTable, AFlickWithinOneFrameSpellsEveryCellItCrossed) {
  // A quick swipe on a slow frame: the press, every move and the release
  // reach the game before its next frame. Each target, flicked this way in
  // half-pitch samples, is found.
  using T = eng::PointerEvent::Type;
  const float pitch = Pitch();
  for (std::size_t t = 0; t < gs->targets.size(); ++t) {
    const std::vector<Coord>& cells = gs->targets[t].sLst;
    ASSERT_FALSE(cells.empty());
    W().PushPointer({T::Down, CellPt(cells[0])});
    for (std::size_t k = 1; k < cells.size(); ++k) {
      const eng::Vec2 a = CellPt(cells[k - 1]);
      const eng::Vec2 b = CellPt(cells[k]);
      const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / (0.5f * pitch))));
      for (int s = 1; s <= n; ++s) {
        const float f = static_cast<float>(s) / static_cast<float>(n);
        W().PushPointer({T::Move, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}});
      }
    }
    W().PushPointer({T::Up, CellPt(cells.back())});
    tw->Frames(3);
    EXPECT_TRUE(gs->targets[t].found) << gs->targets[t].str << " flicked along " << Show(cells);
    tw->Frames(8);
  }
}

std::string ProfileName(const ::testing::TestParamInfo<Profile>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "at" +
         std::to_string(static_cast<int>(info.param.dpi));
}

INSTANTIATE_TEST_SUITE_P(Screens, DragTable, ::testing::ValuesIn(kProfiles), ProfileName);

}  // namespace
