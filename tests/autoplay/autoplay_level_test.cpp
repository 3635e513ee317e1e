// The autoplayer in-process, on a board it is handed: it plays from what the
// board shows, and reports what stops it instead of working around it.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "tests/support/test_world.h"
#include "ui/game_face.h"

namespace {

bool AllFound(const GameScene& g) {
  for (const auto& t : g.targets)
    if (!t.found) return false;
  return !g.targets.empty();
}

}  // namespace

TEST(AutoplayLevel, CompletesABuiltLevelUpToThePanel) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    TestWorld tw(1080, 2340, 420.0f, seed);
    tw.BuildGame();
    ASSERT_TRUE(GameScene::Inst && GameScene::Inst->built);
    const AutoplayResult r = AutoplayLevel(*tw);
    EXPECT_TRUE(r.ok) << "seed " << seed << ": " << r.reason << " " << r.target;
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.targets, static_cast<int>(GameScene::Inst->targets.size()));
    EXPECT_TRUE(AllFound(*GameScene::Inst));
    EXPECT_TRUE(GameFace::Inst->canvasSS->activeInHierarchy());
    EXPECT_NE(tw->FindActiveButton("btnNext"), nullptr);
  }
}

TEST(AutoplayLevel, OtherScreensArePlayedThroughTheirOwnCellCentres) {
  struct Screen {
    int w, h;
    float dpi;
  };
  for (Screen s : {Screen{1080, 1920, 480}, Screen{1440, 3200, 560}, Screen{768, 1024, 160}, Screen{1536, 2048, 320}}) {
    TestWorld tw(s.w, s.h, s.dpi, 7);
    tw.BuildGame();
    const AutoplayResult r = AutoplayLevel(*tw);
    EXPECT_TRUE(r.ok) << s.w << "x" << s.h << ": " << r.reason << " " << r.target;
  }
}

// Digits the board does not show cannot be found: a player reading the
// screen would be stuck, and so is the autoplayer, whatever the board holds.
TEST(AutoplayLevel, ReadsTheShownDigitsNotWhereTheTargetsWerePlaced) {
  TestWorld tw;
  tw.BuildGame();
  GameScene& g = *GameScene::Inst;
  for (int i = 0; i < g.rowCount; ++i)
    for (int j = 0; j < g.colCount; ++j)
      if (eng::WorldText* t = FirstTextChild(g.cellObjs(i, j).inst)) t->text.assign(1, 'x');  // a mark that is no digit
  const AutoplayResult r = AutoplayLevel(*tw);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "not-found");
  EXPECT_EQ(r.target, g.targets[0].str);
  EXPECT_FALSE(g.targets[0].found);
}

// The autoplayer goes through the input gate like a player: with a panel up
// it does not force its way to the board.
TEST(AutoplayLevel, AnOpenPanelHoldsItAtTheGate) {
  TestWorld tw;
  tw.BuildGame();
  eng::Object* settings = tw->FindActiveButton("btnSetting");
  ASSERT_NE(settings, nullptr);
  const eng::Vec2 p = tw->UiScreenPosition(settings);
  tw.Down(p.x, p.y);
  tw.Up();
  tw.Frames(12);
  ASSERT_TRUE(GameFace::Inst->canvasSetting->activeInHierarchy());
  const AutoplayResult r = AutoplayLevel(*tw);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "gate-closed");
  EXPECT_FALSE(GameScene::Inst->targets[0].found);
}
