// The HUD: its start-up state, the hint offer, the settings opening, the
// input gate in front of both buttons, and the next/rate buttons.
#include <functional>
#include <ostream>

#include "board/common_rq.h"
#include "tests/ui/ui_fixture.h"

namespace {

TEST_F(UiTest, SceneStartsCoveredAndReadyGameUncoversIt) {
  MakeWorld();
  Boot();
  tw->LoadGame();
  GameFace* f = Face();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(Shown(f->canvasReady));
  EXPECT_FALSE(Shown(f->topBar));
  for (eng::Object* p : {f->canvasSS, f->canvasHint, f->canvasSetting, f->canvasGuide}) EXPECT_FALSE(Shown(p));
  EXPECT_FALSE(f->txtSlide->object()->activeSelf());

  for (int k = 0; k < 120 && !Board()->built; ++k) tw->Frames(1);
  ASSERT_TRUE(Board()->built);
  EXPECT_FALSE(Shown(f->canvasReady));
  EXPECT_TRUE(Shown(f->topBar));
  EXPECT_TRUE(Shown(f->btnHint));
  EXPECT_TRUE(Shown(f->btnSetting));
  EXPECT_EQ(f->txtDetail->text, "LEVEL 1");
  for (eng::Object* p : {f->canvasSS, f->canvasHint, f->canvasSetting, f->canvasGuide}) EXPECT_FALSE(Shown(p));
}

struct OfferCase {
  int coins;  // negative: never stored
  HintPanelType type;
  const char* title;
  const char* content;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
  if (c.coins < 0)
    *os << "no balance stored";
  else
    *os << c.coins << " coins";
}

class HintOffer : public UiTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(HintOffer, BalanceDecidesTheOffer) {
  const OfferCase& c = GetParam();
  Build(c.coins);
  const int clicks = Clicks();
  ASSERT_TRUE(Click("btnHint"));
  // The press closes the gate and clicks at once; the panel comes 0.1 s later.
  EXPECT_FALSE(Gate());
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_FALSE(Shown(Face()->canvasHint));
  Wait(0.1);
  ASSERT_TRUE(Shown(Face()->canvasHint));
  EXPECT_EQ(Hint()->type, static_cast<int>(c.type));
  EXPECT_EQ(Hint()->txtTitle->text, c.title);
  EXPECT_EQ(Hint()->txtContent->text, c.content);
  // Opening takes nothing.
  EXPECT_EQ(Coins(), c.coins < 0 ? 0 : c.coins);
  EXPECT_FALSE(Gate());
}

const char* kPaid = "COST 150 COINS TO REVEAL A PATH.";
const char* kVideo = "JUST WATCH A QUICK VIDEO TO GET +400 COINS IN REWARD.";
INSTANTIATE_TEST_SUITE_P(Balances, HintOffer,
                         ::testing::Values(OfferCase{-1, HintPanelType::MoreCoin, "SORRY, NOT ENOUGH COIN!", kVideo},
                                           OfferCase{0, HintPanelType::MoreCoin, "SORRY, NOT ENOUGH COIN!", kVideo},
                                           OfferCase{149, HintPanelType::MoreCoin, "SORRY, NOT ENOUGH COIN!", kVideo},
                                           OfferCase{150, HintPanelType::Hint, "NEED HELP ?", kPaid},
                                           OfferCase{5000, HintPanelType::Hint, "NEED HELP ?", kPaid}));

TEST_F(UiTest, SettingsShowTheBalanceReadAtOpening) {
  Build(320);
  ASSERT_TRUE(Click("btnSetting"));
  EXPECT_FALSE(Gate());
  EXPECT_FALSE(Shown(Face()->canvasSetting));
  Wait(0.1);
  ASSERT_TRUE(Shown(Face()->canvasSetting));
  EXPECT_EQ(Setting()->txtCoinNum->text, "320");
  // A reward while the panel is up is not shown until it opens again.
  Board()->RewardSuccess();
  EXPECT_EQ(Coins(), 720);
  tw->Frames(10);
  EXPECT_EQ(Setting()->txtCoinNum->text, "320");
  ASSERT_TRUE(Click("btnClose"));
  Wait(0.1);
  ASSERT_TRUE(Click("btnSetting"));
  Wait(0.1);
  EXPECT_EQ(Setting()->txtCoinNum->text, "720");
}

TEST_F(UiTest, NegativeBalanceIsWrittenPlainly) {
  Build();
  tw->store.SetInt(Common::KEY_TOTAL_COIN, -7);
  ASSERT_TRUE(Click("btnSetting"));
  Wait(0.1);
  EXPECT_EQ(Setting()->txtCoinNum->text, "-7");
}

// Whatever closed the gate, both HUD buttons stay dead and silent.
TEST_F(UiTest, ClosedGateDropsHudButtonsSilently) {
  struct Case {
    const char* what;
    std::function<void(UiTest&)> close;
    bool hintAfter, settingAfter;  // what is up once everything has run
  };
  const Case cases[] = {
      {"closed by hand", [](UiTest& t) { t.Board()->SetTouchAllowedState(false); }, false, false},
      {"hint panel up",
       [](UiTest& t) {
         t.Click("btnHint");
         t.Wait(0.1);
       },
       true, false},
      {"settings up",
       [](UiTest& t) {
         t.Click("btnSetting");
         t.Wait(0.1);
       },
       false, true},
      {"during the wait after a press", [](UiTest& t) { t.Click("btnSetting"); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(500);
    c.close(*this);
    ASSERT_FALSE(Gate());
    const int clicks = Clicks();
    // Straight calls: a panel's backdrop would swallow a real press.
    Face()->BtnHint();
    Face()->BtnSetting();
    Wait(0.3);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(Shown(Face()->canvasHint), c.hintAfter);
    EXPECT_EQ(Shown(Face()->canvasSetting), c.settingAfter);
    EXPECT_FALSE(Gate());
    TearDown();
  }
}

// While a panel is up its backdrop swallows presses on the HUD beneath.
TEST_F(UiTest, PanelBackdropCoversTheHud) {
  Build(0);
  ASSERT_TRUE(Click("btnSetting"));
  Wait(0.1);
  Board()->touchAllowed.Release(GateHolder::kSettingPanel);  // even with the gate open
  const eng::Vec2 p = Face()->btnHint->object()->position();
  const int clicks = Clicks();
  tw->Down(p.x, p.y);
  tw->Up();
  Wait(0.2);
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_FALSE(Shown(Face()->canvasHint));
}

TEST_F(UiTest, TwoQuickHintPressesOpenOnePanelWithOneSound) {
  Build(0);
  const int clicks = Clicks();
  ASSERT_TRUE(Click("btnHint"));
  ASSERT_TRUE(Click("btnHint"));  // 2 frames later, inside the 0.1 s wait
  ASSERT_TRUE(Click("btnSetting"));
  EXPECT_EQ(Clicks(), clicks + 1);
  Wait(0.2);
  EXPECT_TRUE(Shown(Face()->canvasHint));
  EXPECT_FALSE(Shown(Face()->canvasSetting));
}

// A tap on a HUD button is never also the end of a traced path: the board's
// per-frame step sees the release after the click has closed the gate.
TEST_F(UiTest, HudTapIsNotAPathRelease) {
  Build(0);
  ASSERT_TRUE(Click("btnHint"));
  EXPECT_TRUE(Shown(Face()->txtDetail));
  EXPECT_FALSE(Shown(Face()->txtSlide));
  EXPECT_FALSE(Board()->mouseDown);
  Wait(0.1);
  EXPECT_TRUE(Shown(Face()->canvasHint));
  ASSERT_TRUE(Click("btnClose"));
  Wait(0.1);
  EXPECT_TRUE(Gate());
  EXPECT_FALSE(Shown(Face()->canvasHint));
}

TEST_F(UiTest, GuideAndMoreCoinsOpenWhateverTheGateAndLeaveItAlone) {
  for (bool gate : {true, false}) {
    SCOPED_TRACE(gate);
    Build(1000);
    if (!gate) Board()->SetTouchAllowedState(false);
    const int clicks = Clicks();
    Face()->ShowGuide();
    Face()->MoreCoinRequest();
    EXPECT_FALSE(Shown(Face()->canvasGuide));
    Wait(0.1);
    EXPECT_TRUE(Shown(Face()->canvasGuide));
    EXPECT_TRUE(Shown(Face()->canvasHint));
    EXPECT_EQ(Hint()->type, static_cast<int>(HintPanelType::MoreCoin));
    EXPECT_EQ(Hint()->txtTitle->text, "WANT MORE COINS ?");
    EXPECT_EQ(Hint()->txtContent->text, "PLEASE WATCH A QUICK VIDEO TO GET +400 COINS IN REWARD.");
    EXPECT_EQ(Gate(), gate);
    EXPECT_EQ(Clicks(), clicks);  // no sound of their own
    TearDown();
  }
}

TEST_F(UiTest, SlidingTextSetter) {
  Build();
  Face()->SetSlidingTxt("4821");
  EXPECT_EQ(Face()->txtSlide->text, "4821");
  Face()->SetSlidingTxt("");
  EXPECT_EQ(Face()->txtSlide->text, "");
}

TEST_F(UiTest, SecondGameFaceRemovesItself) {
  Build();
  GameFace* first = Face();
  const int firstId = first->object()->id();
  eng::Object* extra = W().CreateObject("GameFace2");
  extra->Add<GameFace>();
  W().FlushCreation();
  tw->Frames(1);
  EXPECT_EQ(GameFace::Inst, first);
  EXPECT_EQ(W().Find("GameFace2"), nullptr);
  // A reload replaces the HUD with the new scene's own.
  W().LoadSceneNow("GameScene");
  ASSERT_NE(GameFace::Inst, nullptr);
  EXPECT_GT(GameFace::Inst->object()->id(), firstId);
  EXPECT_TRUE(Shown(GameFace::Inst->canvasReady));
}

TEST_F(UiTest, NextButtonLoadsTheAdvancedLevel) {
  Build(0, "12");
  // Find the only target by tracing its cells.
  const auto& cells = Board()->targets[0].sLst;
  auto pt = [&](const Coord& c) { return W().camera().WorldToScreen(Board()->cellPositions(c.i, c.j)); };
  tw->Down(pt(cells[0]).x, pt(cells[0]).y);
  tw->Move(pt(cells[1]).x, pt(cells[1]).y);
  tw->Up();
  ASSERT_TRUE(Board()->IsAllFound());
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL, 0), 1);
  // The panel comes 2 s later; the HUD buttons are dead meanwhile.
  EXPECT_FALSE(Shown(Face()->canvasSS));
  Wait(2.0);
  ASSERT_TRUE(Shown(Face()->canvasSS));
  EXPECT_EQ(Face()->txtContent->text, "You have completed the LEVEL 1/1001");
  const int clicks = Clicks();
  Face()->BtnHint();
  EXPECT_EQ(Clicks(), clicks);
  ASSERT_TRUE(Click("btnNext"));
  EXPECT_EQ(Clicks(), clicks + 1);
  tw->Frames(1);
  EXPECT_EQ(W().sceneName(), "GameScene");
  for (int k = 0; k < 120 && !(Board() && Board()->built); ++k) tw->Frames(1);
  ASSERT_TRUE(Board() && Board()->built);
  EXPECT_EQ(Board()->level, 1);
  EXPECT_EQ(Face()->txtDetail->text, "LEVEL 2");
  EXPECT_FALSE(Shown(Face()->canvasSS));
  EXPECT_TRUE(Gate());
}

TEST_F(UiTest, RateButtonClicksAndAsksForTheStorePage) {
  Build();
  Face()->canvasSS->SetActive(true);
  tw->Frames(1);
  const int clicks = Clicks();
  ASSERT_TRUE(Click("btnRate"));
  EXPECT_EQ(Clicks(), clicks + 1);
  // Rating leaves the player where they were.
  tw->Frames(10);
  EXPECT_TRUE(Shown(Face()->canvasSS));
  EXPECT_TRUE(W().FindActiveButton("btnNext"));
}

}  // namespace
