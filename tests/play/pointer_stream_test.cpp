// Random pointer streams over the board: whatever the player does, the traced
// path stays a path and the input gate always comes back.
#include <random>

#include "tests/play/play_fixture.h"

namespace {

class PointerStream : public PlayTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void CheckPath(int step) {
    const auto& p = gs->touchPath;
    ASSERT_LE(p.size(), static_cast<std::size_t>(gs->maxPathLen)) << step;
    for (std::size_t a = 0; a < p.size(); ++a) {
      ASSERT_TRUE(gs->cellInfos.contains(p[a].i, p[a].j)) << step;
      for (std::size_t b = a + 1; b < p.size(); ++b) {
        ASSERT_FALSE(p[a] == p[b]) << "repeated cell at " << step;
      }
      if (a + 1 < p.size()) {
        ASSERT_TRUE(GameScene::IsAdjacentCoord(p[a].i, p[a].j, p[a + 1].i, p[a + 1].j)) << step;
      }
    }
    ASSERT_EQ(gs->touchStr, Letters(p)) << step;
    // The drawn group shows exactly the path's segments while tracing.
    if (gs->mouseDown && gs->GetGroupLines(gs->lineGroupIndex)) {
      ASSERT_EQ(ShownSegments(gs->lineGroupIndex), p.empty() ? 0 : static_cast<int>(p.size()) - 1) << step;
    }
  }
};

TEST_P(PointerStream, PathInvariantsHoldAndGateReopens) {
  // Short targets so that random traces find some now and then.
  Build("12,34,56,78,90,11,23,45", 0, GetParam());
  std::mt19937 rng(GetParam());
  const float cs = gs->cellSize;
  // Stay over the grid and its margin: the HUD buttons would open panels,
  // which close the gate on purpose.
  const eng::Vec2 lo = CellPt(gs->rowCount - 1, 0);
  const eng::Vec2 hi = CellPt(0, gs->colCount - 1);
  std::uniform_real_distribution<float> rx(lo.x - cs * 0.6f, hi.x + cs * 0.6f);
  std::uniform_real_distribution<float> ry(lo.y - cs * 0.6f, hi.y + cs * 0.6f);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> step(-1, 1);
  Coord cur{5, 5};
  int closedFor = 0;
  for (int n = 0; n < 3000; ++n) {
    const int r = pick(rng);
    if (r < 8) {
      const eng::Vec2 p{rx(rng), ry(rng)};
      tw->Down(p.x, p.y);
    } else if (r < 16) {
      tw->Up();
    } else if (r < 22) {
      tw->Frames(1 + pick(rng) % 8);
    } else if (r < 30) {
      const eng::Vec2 p{rx(rng), ry(rng)};
      tw->Move(p.x, p.y);
    } else {
      // Mostly walk to a neighbouring cell, the way a finger moves.
      cur.i = std::clamp(cur.i + step(rng), 0, gs->rowCount - 1);
      cur.j = std::clamp(cur.j + step(rng), 0, gs->colCount - 1);
      if (r < 35)
        DownOn(cur);
      else
        MoveTo(cur);
    }
    CheckPath(n);
    if (HasFatalFailure()) return;
    if (gs->IsAllFound()) break;
    // A miss closes the gate for six frames; a pointer event is one frame.
    closedFor = gs->touchAllowed ? 0 : closedFor + 1;
    ASSERT_LE(closedFor, 8) << "gate stuck at step " << n;
  }
  tw->Up();
  tw->Frames(6);
  RecordProperty("found", gs->lineGroupIndex);
  if (!gs->IsAllFound()) {
    EXPECT_TRUE(gs->touchAllowed);
    EXPECT_TRUE(gs->touchPath.empty());
    EXPECT_FALSE(gs->mouseDown);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PointerStream, ::testing::Values(1u, 2u, 3u, 17u, 2024u));

}  // namespace
