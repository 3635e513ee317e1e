// Marks on the board beyond the colours the game sets: the edge under the
// traced path and the found trails, the ring on the pressed cell, the rim of
// hinted cells. The traced path and the found trails carry an edge:
// a light halo that lifts the dark tracing colour off the board by 3:1 or
// more, a deep rim round the bright found colour. Their own colours stay.
#include <cmath>

#include "engine/draw_list.h"
#include "tests/play/play_fixture.h"
#include "tests/support/contrast.h"

namespace {

// The wider line drawn right under the first line of colour `c`.
const eng::DrawItem* EdgeOf(const eng::DrawList& list, eng::Color c) {
  const eng::DrawItem* line = nullptr;
  for (const auto& d : list.items)
    if (d.kind == eng::DrawItem::Kind::Line && d.color == c) line = &d;
  if (!line) return nullptr;
  for (const auto& d : list.items)
    if (&d != line && d.kind == eng::DrawItem::Kind::Line && d.a == line->a && d.b == line->b && d.wa > line->wa)
      return &d;
  return nullptr;
}

TEST_F(PlayTest, TracedPathHasAHaloAndFoundTrailsADeepRim) {
  Build("12345,678");
  const std::vector<Coord> path = gs->targets[0].sLst;
  Hold({path[0], path[1]});
  eng::DrawList list;
  W().BuildDrawList(list);
  const eng::DrawItem* halo = EdgeOf(list, CommonRQ::actingColor);
  ASSERT_NE(halo, nullptr);
  // Against the board and against a cell face seen over it.
  EXPECT_GE(Contrast(halo->color, list.clear), 3.0);
  EXPECT_GE(Contrast(halo->color, eng::Color{40, 51, 75, 255}), 3.0);
  // The segment keeps its own colour.
  EXPECT_EQ(gs->GetGroupLines(0)->at(0)->startColor, CommonRQ::actingColor);
  tw->Up();
  tw->Frames(8);  // the miss's pause
  Trace(path);
  ASSERT_TRUE(gs->targets[0].found);
  W().BuildDrawList(list);
  const eng::DrawItem* rim = EdgeOf(list, CommonRQ::lineDoneColor);
  ASSERT_NE(rim, nullptr);
  EXPECT_LT(Luminance(rim->color), Luminance(CommonRQ::lineDoneColor) * 0.3);
}

// A found trail lies over the see-through face of each cell it crosses and
// under the digit, so it reads the same on a face and in the gutters; the
// rims of all found trails lie under every found trail.
TEST_F(PlayTest, FoundTrailsLieOverTheCellFacesAndUnderTheDigits) {
  Build("12345,678");
  GameScene* gs = GameScene::Inst;
  Trace(gs->targets[0].sLst);
  Trace(gs->targets[1].sLst);
  ASSERT_TRUE(gs->targets[0].found && gs->targets[1].found);
  eng::DrawList list;
  W().BuildDrawList(list);
  auto index = [&](auto pred) {
    for (std::size_t k = 0; k < list.items.size(); ++k)
      if (pred(list.items[k])) return static_cast<long>(k);
    return -1L;
  };
  auto lastIndex = [&](auto pred) {
    long at = -1;
    for (std::size_t k = 0; k < list.items.size(); ++k)
      if (pred(list.items[k])) at = static_cast<long>(k);
    return at;
  };
  using Kind = eng::DrawItem::Kind;
  const long line =
      index([](const eng::DrawItem& d) { return d.kind == Kind::Line && d.color == CommonRQ::lineDoneColor; });
  ASSERT_GE(line, 0);
  const eng::Vec2 at = list.items[static_cast<std::size_t>(line)].a;
  const long face =
      index([&](const eng::DrawItem& d) { return d.kind == Kind::Shape && d.a == at && d.w > d.h * 0.9f; });
  const long digit = index([&](const eng::DrawItem& d) {
    return d.kind == Kind::Text && std::abs(d.a.x - at.x) < 1.0f && std::abs(d.a.y - at.y) < 40.0f;
  });
  ASSERT_GE(face, 0);
  ASSERT_GE(digit, 0);
  EXPECT_LT(face, line);
  EXPECT_LT(line, digit);
  const eng::Color rim = list.items[static_cast<std::size_t>(line - 1)].color;
  const long lastRim = lastIndex([&](const eng::DrawItem& d) { return d.kind == Kind::Line && d.color == rim; });
  const long firstTrail =
      index([](const eng::DrawItem& d) { return d.kind == Kind::Line && d.color == CommonRQ::lineDoneColor; });
  EXPECT_LT(lastRim, firstTrail);
}

}  // namespace

namespace {

TEST_F(PlayTest, PressedCellIsRingedOnThePressFrame) {
  Build("12345,678");
  eng::Object* mark = W().Find("pressMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->sprite()->outline.a, 0);
  DownOn({4, 4});  // the press and one frame
  EXPECT_EQ(mark->sprite()->outline.a, 255);
  EXPECT_EQ(mark->position(), gs->cellObjs(4, 4).inst->position());
  MoveTo({4, 5});
  EXPECT_EQ(mark->position(), gs->cellObjs(4, 5).inst->position());
  tw->Up();
  EXPECT_EQ(mark->sprite()->outline.a, 0);
}

}  // namespace

namespace {

class HintRingTest : public PlayTest {
 protected:
  // Every cell's ring is up exactly where its digit shows the hint colour;
  // returns how many are up.
  int ExpectRingsFollowColour() {
    int ringed = 0;
    for (int i = 0; i < gs->rowCount; ++i)
      for (int j = 0; j < gs->colCount; ++j) {
        const bool hinted = DigitColor({i, j}) == CommonRQ::colorHint;
        const bool ring = gs->cellObjs(i, j).inst->child(1)->activeSelf();
        EXPECT_EQ(ring, hinted) << i << "," << j;
        ringed += ring ? 1 : 0;
      }
    return ringed;
  }
};

TEST_F(HintRingTest, HintedCellsAreRingedAsWellAsColoured) {
  Build("12345,678");
  ASSERT_TRUE(W().Find("hintRing"));
  gs->ShowHint();
  tw->Frames(1);
  EXPECT_GE(ExpectRingsFollowColour(), 3);
}

// The rings sleep between colour changes: finding the hinted trail (its
// digits lose the hint colour) must take them down again, and frames
// without a change must leave them as they are.
TEST_F(HintRingTest, RingsGoWhenTheHintedTrailIsFound) {
  Build("12345,678");
  gs->ShowHint();
  tw->Frames(3);
  const TargetEntry* hinted = nullptr;
  for (const TargetEntry& t : gs->targets)
    if (DigitColor(t.sLst.front()) == CommonRQ::colorHint) hinted = &t;
  ASSERT_NE(hinted, nullptr);
  EXPECT_EQ(ExpectRingsFollowColour(), static_cast<int>(hinted->sLst.size()));
  Trace(hinted->sLst);
  tw->Frames(2);
  ASSERT_TRUE(hinted->found);
  EXPECT_EQ(ExpectRingsFollowColour(), 0);
}

}  // namespace
