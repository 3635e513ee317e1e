// The hint/coin panel, the settings panel and the how-to-play panel: every way
// out of each, the coins they take and the gate they leave behind.
#include <climits>
#include <map>
#include <set>

#include "board/common_rq.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Fixture for the in-process panel tests. OpenHint and OpenSettings each build a fresh world,
// press the HUD button and wait out the 0.1 s before the panel shows, so a test starts with the
// panel up and the gate closed. An ASSERT that fails inside these helpers ends only the helper,
// not the test that called it.
class PanelTest : public UiTest {
 protected:
  void OpenHint(int coins) {
    Build(coins);
    ASSERT_TRUE(Click("btnHint"));
    Wait(0.1);
    ASSERT_TRUE(Shown(Face()->canvasHint));
  }
  void OpenSettings(int coins = 0) {
    Build(coins);
    ASSERT_TRUE(Click("btnSetting"));
    Wait(0.1);
    ASSERT_TRUE(Shown(Face()->canvasSetting));
  }
  eng::Color DigitColor(const Coord& c) {
    return Board()->cellObjs(c.i, c.j).inst->GetInChildren<eng::WorldText>()->color;
  }
  // Targets whose every cell shows the hint colour.
  int HintedTargets() {
    // A target counts only when all of its cells match exactly, so one hinted digit shared between
    // targets cannot make both count.
    int n = 0;
    for (const TargetEntry& t : Board()->targets) {
      bool all = true;
      for (const Coord& c : t.sLst) all = all && DigitColor(c) == CommonRQ::colorHint;
      n += all ? 1 : 0;
    }
    return n;
  }
};

TEST_F(PanelTest, ConfirmingAHintRevealsOnePathAndTakesThePrice) {
  // The cases leave 0, 1 and 850 coins; 150 is the smallest balance that gets the paid offer.
  for (int coins : {150, 151, 1000}) {
    SCOPED_TRACE(coins);
    OpenHint(coins);
    const int clicks = Clicks();
    ASSERT_TRUE(Click("btnOK"));
    EXPECT_EQ(Clicks(), clicks + 1);
    // Nothing happens before the 0.1 s wait is over.
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(HintedTargets(), 0);
    Wait(0.1);
    EXPECT_EQ(Coins(), coins - Common::COIN_PER_HINT);
    // The fallback of -1 tells a missing key from a stored 0, which is what the 150 case must
    // leave.
    EXPECT_EQ(tw->store.GetInt(Common::KEY_TOTAL_COIN, -1), coins - Common::COIN_PER_HINT);
    EXPECT_EQ(HintedTargets(), 1);
    EXPECT_TRUE(Gate());
    EXPECT_FALSE(Shown(Face()->canvasHint));
    // A hint only colours the digits; the player still has to trace the path.
    for (const TargetEntry& t : Board()->targets) EXPECT_FALSE(t.found);
    // Each pass needs its own teardown, because the next Build overwrites root and the old
    // directory would stay on disk. The framework's later call does no harm: the world pointer is
    // already null and removing a missing directory is not an error.
    TearDown();
  }
}

TEST_F(PanelTest, HintPanelActsOnceForQuickDoublePresses) {
  struct Case {
    const char* first;
    const char* second;
    int coinsTaken;
  };
  // 300 coins would pay for two hints, so a second OK that acted would leave 0 instead of 150. In
  // the mixed cases the first press decides the outcome.
  for (const Case& c : {Case{"btnOK", "btnOK", 150}, Case{"btnOK", "btnClose", 150}, Case{"btnClose", "btnOK", 0},
                        Case{"btnClose", "btnClose", 0}}) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    OpenHint(300);
    const int clicks = Clicks();
    ASSERT_TRUE(Click(c.first));
    // The button can still be found because the panel stays up during the 0.1 s wait, which is six
    // frames.
    ASSERT_TRUE(Click(c.second));  // two frames later
    // Both presses make a sound, although only the first has an effect.
    EXPECT_EQ(Clicks(), clicks + 2);
    // Eighteen frames run past the wait of either press, so a late second effect would show in the
    // checks below.
    Wait(0.3);
    EXPECT_EQ(Coins(), 300 - c.coinsTaken);
    EXPECT_EQ(HintedTargets(), c.coinsTaken ? 1 : 0);
    EXPECT_TRUE(Gate());
    EXPECT_FALSE(Shown(Face()->canvasHint));
    TearDown();
  }
}

TEST_F(PanelTest, AHintConfirmNeverWrapsTheBalance) {
  OpenHint(300);
  // The balance changed under the open panel (another writer of the store).
  tw->store.SetInt(Common::KEY_TOTAL_COIN, INT_MIN + 10);
  // The offer was chosen at opening, when 300 coins covered the price, and OK goes through with it
  // without looking at the new balance.
  ASSERT_TRUE(Click("btnOK"));
  Wait(0.1);
  // INT_MIN + 10 - 150 would fall 140 below the smallest int, so the result has to stop at
  // INT_MIN.
  EXPECT_EQ(Coins(), INT_MIN);
  EXPECT_EQ(HintedTargets(), 1);
}

TEST_F(PanelTest, ClosingTheHintOfferTakesNothing) {
  OpenHint(200);
  ASSERT_TRUE(Click("btnClose"));
  // The press only starts the wait, so two frames later the panel is still up and the gate still
  // closed.
  EXPECT_TRUE(Shown(Face()->canvasHint));
  EXPECT_FALSE(Gate());
  Wait(0.1);
  EXPECT_FALSE(Shown(Face()->canvasHint));
  EXPECT_TRUE(Gate());
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(HintedTargets(), 0);
}

TEST_F(PanelTest, VideoOfferStaysUpUntilARewardOrClose) {
  OpenHint(0);
  // With 0 coins the hint button leads to the video offer instead of the paid one.
  ASSERT_EQ(Hint()->type, static_cast<int>(HintPanelType::MoreCoin));
  // No video can be shown here: OK asks, the offer stays, OK can ask again.
  for (int press = 0; press < 2; ++press) {
    const int clicks = Clicks();
    ASSERT_TRUE(Click("btnOK"));
    EXPECT_EQ(Clicks(), clicks + 1);
    // Twice the usual 0.1 s, so a close that OK had wrongly started would be seen.
    Wait(0.2);
    EXPECT_TRUE(Shown(Face()->canvasHint));
    EXPECT_FALSE(Gate());
    EXPECT_EQ(Coins(), 0);
  }
  // A granted reward closes it and opens the board.
  Board()->RewardSuccess();
  // No Wait comes before this check: the reward hides the panel and opens the gate within the call
  // itself.
  EXPECT_FALSE(Shown(Face()->canvasHint));
  EXPECT_TRUE(Gate());
  EXPECT_EQ(Coins(), Common::COIN_REWARD);
}

TEST_F(PanelTest, UnknownOfferTypeMakesOkInert) {
  OpenHint(500);
  // 7 matches neither the paid offer (0) nor the video offer (1).
  Hint()->type = 7;
  ASSERT_TRUE(Click("btnOK"));
  Wait(0.2);
  EXPECT_TRUE(Shown(Face()->canvasHint));
  // 500 coins would cover a hint, so an unchanged balance shows that OK did nothing and was not
  // merely short of money.
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(HintedTargets(), 0);
  // Closing does not depend on the type, so the player can still get out.
  ASSERT_TRUE(Click("btnClose"));
  Wait(0.1);
  EXPECT_TRUE(Gate());
}

TEST_F(PanelTest, SettingsCloseReopensTheBoard) {
  OpenSettings(40);
  const int clicks = Clicks();
  ASSERT_TRUE(Click("btnClose"));
  // The second press falls inside the wait of the first; it sounds but must not start anything
  // that shows later.
  ASSERT_TRUE(Click("btnClose"));
  EXPECT_EQ(Clicks(), clicks + 2);
  EXPECT_FALSE(Gate());
  Wait(0.1);
  EXPECT_FALSE(Shown(Face()->canvasSetting));
  EXPECT_TRUE(Gate());
  // Twelve more frames give the second press time to disturb the gate, which must stay open.
  Wait(0.2);
  EXPECT_TRUE(Gate());
}

// More coins and how to play hand the closed gate on; only leaving the panel
// they lead to opens it.
TEST_F(PanelTest, SettingsHandOverKeepsTheGateClosed) {
  struct Case {
    const char* button;
    // A member pointer, because the panels belong to a GameFace that does not exist until
    // OpenSettings has built the world; it is resolved anew for each case.
    eng::Object* GameFace::*next;
    const char* leave;
  };
  for (const Case& c : {Case{"btnMoreCoin", &GameFace::canvasHint, "btnClose"},
                        Case{"btnHowToPlay", &GameFace::canvasGuide, "btnClose"}}) {
    SCOPED_TRACE(c.button);
    OpenSettings(999);
    eng::Object* next = Face()->*c.next;
    const int clicks = Clicks();
    ASSERT_TRUE(Click(c.button));
    EXPECT_EQ(Clicks(), clicks + 1);
    // The hand-over takes two steps of 0.1 s: the settings go first, then the next panel comes. In
    // between neither is shown, and only the closed gate keeps the board from taking touches.
    Wait(0.1);
    EXPECT_FALSE(Shown(Face()->canvasSetting));
    EXPECT_FALSE(Shown(next));
    Wait(0.1);
    ASSERT_TRUE(Shown(next));
    EXPECT_FALSE(Gate());
    if (next == Face()->canvasHint) {
      // Even with coins to spare this is the video offer.
      EXPECT_EQ(Hint()->type, static_cast<int>(HintPanelType::MoreCoin));
      EXPECT_EQ(Hint()->txtTitle->text, "WANT MORE COINS ?");
      EXPECT_EQ(Hint()->txtContent->text, "PLEASE WATCH A QUICK VIDEO TO GET +400 COINS IN REWARD.");
    }
    // A full second shows that no timer reopens the gate behind the new panel.
    Wait(1.0);
    EXPECT_FALSE(Gate());
    ASSERT_TRUE(Click(c.leave));
    Wait(0.1);
    EXPECT_FALSE(Shown(next));
    EXPECT_TRUE(Gate());
    EXPECT_EQ(Coins(), 999);
    TearDown();
  }
}

TEST_F(PanelTest, ResetRebuildsTheSameLevelAndKeepsTheStore) {
  // Build leaves no gap between making the world and booting it, so the steps are spelled out here
  // to store the level first. Index 2 is the last level MakeWorld writes a file for.
  MakeWorld("12,345,6789");
  tw->store.SetInt(CommonRQ::KEY_CURR_LEVEL, 2);
  tw->store.SetInt(Common::KEY_TOTAL_COIN, 640);
  Boot();
  tw->BuildGame();
  ASSERT_TRUE(Board()->built);
  // Find one target first.
  const auto cells = Board()->targets[0].sLst;
  auto pt = [&](const Coord& c) { return W().camera().WorldToScreen(Board()->cellPositions(c.i, c.j)); };
  tw->Down(pt(cells[0]).x, pt(cells[0]).y);
  for (std::size_t k = 1; k < cells.size(); ++k) tw->Move(pt(cells[k]).x, pt(cells[k]).y);
  tw->Up();
  ASSERT_TRUE(Board()->targets[0].found);
  // Taken after the find, so the comparison at the end covers only what the reset does to the
  // store.
  const std::map<std::string, int> before = tw->store.values();
  const int oldBoard = Board()->object()->id();

  ASSERT_TRUE(Click("btnSetting"));
  Wait(0.1);
  ASSERT_TRUE(Click("btnResetGame"));
  EXPECT_EQ(Board()->object()->id(), oldBoard);
  Wait(0.1);
  tw->Frames(1);
  // The new board is built some frames after the load, and Board() may be null until then; 120
  // frames is the limit.
  for (int k = 0; k < 120 && !(Board() && Board()->built); ++k) tw->Frames(1);
  ASSERT_TRUE(Board() && Board()->built);
  EXPECT_NE(Board()->object()->id(), oldBoard);
  EXPECT_EQ(Board()->level, 2);
  EXPECT_EQ(Face()->txtDetail->text, "LEVEL 3");
  for (const TargetEntry& t : Board()->targets) EXPECT_FALSE(t.found);
  EXPECT_TRUE(Gate());
  EXPECT_EQ(tw->store.values(), before);
  for (eng::Object* p : {Face()->canvasSS, Face()->canvasHint, Face()->canvasSetting, Face()->canvasGuide})
    EXPECT_FALSE(Shown(p));
}

TEST_F(PanelTest, GuideCloseReopensTheBoardAndTheGuideCanComeBack) {
  Build();
  // The second round shows that closing leaves the guide and the settings fit to be opened again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Click("btnSetting"));
    Wait(0.1);
    ASSERT_TRUE(Click("btnHowToPlay"));
    Wait(0.2);
    ASSERT_TRUE(Shown(Face()->canvasGuide));
    ASSERT_TRUE(Click("btnClose"));
    ASSERT_TRUE(Click("btnClose"));
    Wait(0.1);
    EXPECT_FALSE(Shown(Face()->canvasGuide));
    EXPECT_TRUE(Gate());
  }
}

// Panel buttons are found by their field names, one of each per panel.
TEST_F(PanelTest, PanelButtonsCarryTheirFieldNames) {
  Build();
  struct Case {
    eng::Object* GameFace::*panel;
    std::set<std::string> buttons;
  };
  const Case cases[] = {
      {&GameFace::canvasHint, {"btnOK", "btnClose"}},
      {&GameFace::canvasSetting,
       {"btnClose", "btnMoreCoin", "btnHowToPlay", "btnResetGame", "btnSound", "btnTrailColours"}},
      {&GameFace::canvasGuide, {"btnClose"}},
      {&GameFace::canvasSS, {"btnNext", "btnRate"}},
  };
  for (const Case& c : cases) {
    eng::Object* panel = Face()->*c.panel;
    SCOPED_TRACE(panel->name());
    // A multiset keeps duplicates, so two buttons of the same name in one panel fail the
    // comparison; Click could then press the wrong one.
    std::multiset<std::string> found;
    // The walk ignores whether objects are active, so it also reaches the buttons of panels that
    // are hidden.
    std::vector<eng::Object*> stack{panel};
    while (!stack.empty()) {
      eng::Object* o = stack.back();
      stack.pop_back();
      if (o->Get<eng::Button>()) found.insert(o->name());
      for (eng::Object* ch : o->children()) stack.push_back(ch);
    }
    EXPECT_EQ(found, std::multiset<std::string>(c.buttons.begin(), c.buttons.end()));
  }
  EXPECT_EQ(Hint()->btnOK->object()->name(), "btnOK");
  EXPECT_EQ(Setting()->btnMoreCoin->object()->name(), "btnMoreCoin");
}

}  // namespace
