// The show around play draws on its own objects only and keeps no one
// waiting: a find lights its trail and goes dark again, a miss reddens the
// path while the gate keeps its 0.1 s, a tap on a found label lights that
// trail, and nothing of it outlives its animation.
#include "play/trail_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/trail_hues.h"
#include "common/options.h"
#include "engine/object.h"
#include "tests/play/play_fixture.h"

namespace {

class TrailEffectsTest : public PlayTest {
 protected:
  TrailEffects* Fx() { return W().Find("TrailEffects")->Get<TrailEffects>(); }
  int LitGlow() {
    int n = 0;
    for (const auto& pool : Fx()->glowPools)
      for (const eng::LineSegment* l : pool) n += l->pointCount == 2 ? 1 : 0;
    return n;
  }
  int RedLines() {
    int n = 0;
    if (!Fx()->missRoot->activeInHierarchy()) return 0;
    for (const eng::LineSegment* l : Fx()->missLines) n += l->pointCount == 2 ? 1 : 0;
    return n;
  }
  eng::Vec2 LabelPt(std::size_t k) { return W().camera().WorldToScreen(gs->targetLabels[k].inst->position()); }
};

TEST_F(TrailEffectsTest, AFindLightsItsTrailThenGoesDark) {
  Build("12345,678");
  Trace(FindOtherPath("12345", {}));
  EXPECT_EQ(LitGlow(), 4) << "a glow over each of the four segments";
  EXPECT_TRUE(gs->GetTouchAllowedState()) << "the show holds the gate";
  tw->Frames(20);
  EXPECT_EQ(LitGlow(), 0);
  // The trail itself is the board's, untouched by the show.
  for (const eng::LineSegment* l : *gs->GetGroupLines(0)) {
    if (l->pointCount == 2) {
      EXPECT_EQ(l->startColor, CommonRQ::lineDoneColor);
    }
  }
}

TEST_F(TrailEffectsTest, AMissReddensThePathWhileTheGateKeepsItsPause) {
  Build("12345,678");
  Trace(FindOtherPath("67", {}));
  EXPECT_EQ(RedLines(), 1);
  EXPECT_FALSE(gs->GetTouchAllowedState());
  tw->Frames(5);
  EXPECT_FALSE(gs->GetTouchAllowedState());
  tw->Frames(1);
  EXPECT_TRUE(gs->GetTouchAllowedState()) << "the gate opens 0.1 s after the release, as before";
  EXPECT_EQ(RedLines(), 1) << "the red path fades after the board has erased it";
  tw->Frames(8);
  EXPECT_EQ(RedLines(), 0);
}

TEST_F(TrailEffectsTest, ATapOnAFoundLabelLightsItsTrail) {
  Build("12345,678");
  Trace(FindOtherPath("12345", {}));
  tw->Frames(30);
  ASSERT_EQ(LitGlow(), 0);
  // Labels in the order of the level line.
  const eng::Vec2 unfound = LabelPt(1);
  tw->Down(unfound.x, unfound.y);
  tw->Up();
  EXPECT_EQ(LitGlow(), 0) << "an unfound label has no trail to light";
  const eng::Vec2 found = LabelPt(0);
  tw->Down(found.x, found.y);
  EXPECT_EQ(LitGlow(), 4);
  tw->Up();
  tw->Frames(30);
  EXPECT_EQ(LitGlow(), 0);
}

// The board put back from the store: what was found before is the show's
// too, a tap on its label lights its trail and with "colour each trail" on
// the trail and its tag take their hue.
TEST_F(TrailEffectsTest, ABoardPutBackShowsWhatWasFoundBefore) {
  Build("12345,678,90");
  Trace(FindOtherPath("12345", {}));
  Trace(FindOtherPath("678", {}));
  tw->store.SetInt(Options::KEY_TRAIL_COLOURS, 1);
  tw->BuildGame();
  gs = GameScene::Inst;
  ASSERT_EQ(gs->foundTrails.size(), 2u);
  tw->Frames(1);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("found trail " + std::to_string(k));
    const eng::LineSegment* seg = (*gs->GetGroupLines(static_cast<int>(k)))[0];
    EXPECT_EQ(seg->startColor, kTrailHues[k]);
    EXPECT_EQ(gs->targetLabels[k].inst->sprite()->outline, kTrailHues[k]);
  }
  const eng::Vec2 found = LabelPt(1);
  tw->Down(found.x, found.y);
  EXPECT_EQ(LitGlow(), 2) << "the tap lights the second trail's two segments";
  tw->Up();
}

TEST_F(TrailEffectsTest, TheLevelDoneShowEndsBeforeThePanel) {
  Build("123,456");
  Trace(FindOtherPath("123", {}));
  Trace(FindOtherPath("456", {}));
  EXPECT_NE(W().Find("confetti"), nullptr);
  tw->Frames(118);  // just before the panel at 2 s
  EXPECT_EQ(W().Find("confetti"), nullptr);
  EXPECT_EQ(W().Find("winCount"), nullptr);
  EXPECT_EQ(LitGlow(), 0);
}

}  // namespace

namespace {

// The found label's tag swells and settles back to exactly its own size; the
// swell is the look's only, so the tag's place, size and hit area stay.
TEST_F(TrailEffectsTest, AFoundLabelPopsAndSettlesWhereItWas) {
  Build("12345,678");
  eng::Object* tag = gs->targetLabels[0].inst;
  const eng::Vec2 at = tag->position();
  const eng::Vec2 size = tag->lossyScale();
  Trace(FindOtherPath("12345", {}));
  float most = 1.0f;
  for (int k = 0; k < 20; ++k) {
    most = std::max(most, tag->look.scale);
    EXPECT_EQ(tag->position(), at);
    EXPECT_EQ(tag->lossyScale(), size);
    tw->Frames(1);
  }
  EXPECT_GT(most, 1.1f) << "it swells";
  EXPECT_LE(most, 1.16f);
  EXPECT_EQ(tag->look.scale, 1.0f) << "and settles back";
  EXPECT_EQ(gs->targetLabels[1].inst->look.scale, 1.0f) << "the others stay";
}

}  // namespace
