// Once the last target is found the gate stays shut until the scene loads
// again: every step that opens it in play must leave it shut here, whether
// it runs from the board, a reward report or a panel the player leaves.
#include <functional>

#include "tests/ui/ui_fixture.h"

namespace {

class CompletedGateTest : public UiTest {
 public:
  // A level whose list has no usable entry is over at its build, its gate
  // shut as a completed level's; the notice that says so is put away so
  // that the other panels can be tried under it.
  void BuildCompleted() {
    MakeWorld("abc,,");
    tw->store.SetInt(Common::KEY_TOTAL_COIN, 1000);
    Boot();
    tw->BuildGame();
    ASSERT_NE(Board(), nullptr);
    ASSERT_TRUE(Board()->built);
    ASSERT_TRUE(Board()->IsAllFound());
    ASSERT_FALSE(Gate());
    eng::Object* notice = (*tw)->Find("canvasError");
    ASSERT_TRUE(notice && notice->activeSelf());
    notice->SetActive(false);
  }
  // Opens a panel the way the flows that ignore the gate do.
  void Show(eng::Object* panel) {
    panel->SetActive(true);
    tw->Frames(1);
  }
};

struct Opener {
  const char* name;
  std::function<void(CompletedGateTest&)> act;
};

TEST_F(CompletedGateTest, NoWayOfOpeningTheGateOpensIt) {
  const Opener openers[] = {
      {"the setter", [](CompletedGateTest& t) { t.Board()->SetTouchAllowedState(true); }},
      {"a miss's clear step", [](CompletedGateTest& t) { t.Board()->CheckStr("999"); }},
      {"a granted reward", [](CompletedGateTest& t) { t.Board()->RewardSuccess(); }},
      {"closing the hint panel",
       [](CompletedGateTest& t) {
         t.Show(t.Face()->canvasHint);
         ASSERT_TRUE(t.Click("btnClose"));
       }},
      {"confirming a hint",
       [](CompletedGateTest& t) {
         t.Hint()->type = static_cast<int>(HintPanelType::Hint);
         t.Show(t.Face()->canvasHint);
         ASSERT_TRUE(t.Click("btnOK"));
       }},
      {"closing the settings",
       [](CompletedGateTest& t) {
         t.Show(t.Face()->canvasSetting);
         ASSERT_TRUE(t.Click("btnClose"));
       }},
      {"closing how to play",
       [](CompletedGateTest& t) {
         t.Face()->ShowGuide();
         t.Wait(0.1);
         ASSERT_TRUE(Shown(t.Face()->canvasGuide));
         ASSERT_TRUE(t.Click("btnClose"));
       }},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.name);
    BuildCompleted();
    o.act(*this);
    Wait(0.3);  // past every 0.1 s step
    EXPECT_FALSE(Gate());
    TearDown();
  }
}

}  // namespace
