// The input gate's holders: who closes it holds it by name, ends only its own
// hold, and a completed level's hold never ends. First the gate alone, then
// who holds it at each step of the game's flows.
#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

#include "common/input_gate.h"
#include "tests/ui/ui_fixture.h"

namespace {

using H = GateHolder;

// Goes through the gate's stream operator, so tests compare readable text: "open" for a free gate,
// otherwise the holders' names joined by "+", as in "check+guide panel+outside".
std::string Holders(const InputGate& g) {
  std::ostringstream s;
  s << g;
  return s.str();
}

// ---- the gate alone ----

struct GateStep {
  enum Op { kHold, kRelease, kPass } op;
  H holder;
  // Only a kPass step reads this; the default lets hold and release steps be written with two
  // values, as in {S::kHold, H::kCheck}.
  H next = H::kCheck;  // for kPass
};

// One row of the table below, replayed on a fresh gate. The name is also the test's suffix, so it
// must be unique in its table and use only letters, digits and underscores.
struct GateCase {
  const char* name;
  std::vector<GateStep> steps;
  const char* holders;  // after the steps: "open" or the holders' names
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its reports;
// without it the parameter would be shown as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class GateAlone : public ::testing::TestWithParam<GateCase> {};

// Applies the row's steps in order and looks at the gate only once, at the end. In
// two_holds_need_two_releases, check and hint panel both hold, check lets go, and "hint panel"
// remains, so the gate must still be shut.
TEST_P(GateAlone, OpenOnlyWhenNobodyHolds) {
  const GateCase& c = GetParam();
  InputGate g;
  for (const GateStep& s : c.steps) {
    if (s.op == GateStep::kHold) g.Hold(s.holder);
    if (s.op == GateStep::kRelease) g.Release(s.holder);
    if (s.op == GateStep::kPass) g.Pass(s.holder, s.next);
  }
  EXPECT_EQ(Holders(g), c.holders);
  // The expected state comes from the same text: "open" means open, any other text means shut. The
  // std::string makes this a comparison of characters rather than of pointers.
  EXPECT_EQ(g.IsOpen(), std::string(c.holders) == "open");
  EXPECT_EQ(static_cast<bool>(g), g.IsOpen());
}

using S = GateStep;
// Two rows are easy to misread. A pass from a panel without a hold must not create one for the
// next panel, so that gate stays open. In the last row outside holds first yet is named last: the
// order of names is fixed, not the order of holding.
INSTANTIATE_TEST_SUITE_P(
    Table, GateAlone,
    ::testing::Values(
        GateCase{"nobody_holds", {}, "open"},
        GateCase{"a_hold_closes_and_its_release_opens", {{S::kHold, H::kCheck}}, "check"},
        GateCase{"released_by_its_holder", {{S::kHold, H::kHintPanel}, {S::kRelease, H::kHintPanel}}, "open"},
        GateCase{"another_holder_cannot_release_it",
                 {{S::kHold, H::kSettingPanel}, {S::kRelease, H::kHintPanel}, {S::kRelease, H::kCheck}},
                 "setting panel"},
        GateCase{"two_holds_need_two_releases",
                 {{S::kHold, H::kCheck}, {S::kHold, H::kHintPanel}, {S::kRelease, H::kCheck}},
                 "hint panel"},
        GateCase{"holding_twice_is_one_hold",
                 {{S::kHold, H::kOutside}, {S::kHold, H::kOutside}, {S::kRelease, H::kOutside}},
                 "open"},
        GateCase{"a_completed_level_holds_for_good",
                 {{S::kHold, H::kLevelComplete}, {S::kRelease, H::kLevelComplete}, {S::kRelease, H::kCheck}},
                 "level complete"},
        GateCase{"a_completed_level_outlasts_every_other_hold",
                 {{S::kHold, H::kCheck}, {S::kHold, H::kLevelComplete}, {S::kRelease, H::kCheck}},
                 "level complete"},
        GateCase{"a_pass_moves_the_hold",
                 {{S::kHold, H::kSettingPanel}, {S::kPass, H::kSettingPanel, H::kGuidePanel}},
                 "guide panel"},
        GateCase{"a_pass_from_a_panel_that_holds_nothing_closes_nothing",
                 {{S::kPass, H::kSettingPanel, H::kHintPanel}},
                 "open"},
        GateCase{"the_holders_are_named_in_order",
                 {{S::kHold, H::kOutside}, {S::kHold, H::kCheck}, {S::kHold, H::kGuidePanel}},
                 "check+guide panel+outside"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- who holds it in the game ----

struct FlowStep {
  const char* what;
  std::function<void(UiTest&)> act;
  // Compared as soon as act returns, so a change made by a timed step needs a waiting step of its
  // own before it can be expected.
  const char* holders;  // right after the step
};

// A whole flow played in one world. The coins choose what the hint button opens: 1000 covers the
// 150 a hint costs, while 0 brings the coin offer, which also holds as "hint panel".
struct FlowCase {
  const char* name;
  int coins;
  std::vector<FlowStep> steps;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// A failed ASSERT leaves only this function, so the test body has to check for a fatal failure
// itself. ASSERT also requires the function to return void.
void Press(UiTest& t, const char* button) { ASSERT_TRUE(t.Click(button)) << button; }

// Traces the cells with the pointer, one frame each, and lets go.
void TraceCells(UiTest& t, const std::vector<Coord>& cells) {
  // Cells are placed in world coordinates and the pointer works in screen coordinates, so each
  // position goes through the camera.
  auto pt = [&](const Coord& c) { return t.W().camera().WorldToScreen(t.Board()->cellPositions(c.i, c.j)); };
  t.tw->Down(pt(cells[0]).x, pt(cells[0]).y);
  // Starts at the second cell because the press already covered the first. With a single cell
  // nothing moves and the trace is a plain tap; an empty list is not allowed, since cells[0] is
  // read regardless.
  for (std::size_t k = 1; k < cells.size(); ++k) t.tw->Move(pt(cells[k]).x, pt(cells[k]).y);
  t.tw->Up();
}

// Looks the target up by its digits, so flows need not know where the board placed it. The return
// skips the FAIL, which is reached only when the level has no such target.
void TraceTarget(UiTest& t, const char* str) {
  for (const TargetEntry& e : t.Board()->targets)
    if (e.str == str) return TraceCells(t, e.sLst);
  FAIL() << "no target " << str;
}

// A tap spells one digit, which no target of these levels is.
void Miss(UiTest& t) { TraceCells(t, {Coord{5, 5}}); }

// UiTest already is a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GateHoldersInPlay : public UiTest, public ::testing::WithParamInterface<FlowCase> {};

// Steps build on each other: each starts from the state the one before it left, so reordering a
// flow's steps changes what they test.
TEST_P(GateHoldersInPlay, EachStepLeavesTheHolderItShould) {
  const FlowCase& c = GetParam();
  Build(c.coins);
  // Starting from an open gate ties the first holder seen to the first step.
  ASSERT_EQ(Holders(Board()->touchAllowed), "open");
  for (std::size_t k = 0; k < c.steps.size(); ++k) {
    const FlowStep& s = c.steps[k];
    SCOPED_TRACE("step " + std::to_string(k + 1) + ": " + s.what);
    s.act(*this);
    // After a press that found no button, later steps would run from the wrong state and report
    // misleading holders. A wrong holder alone does not stop the flow.
    if (HasFatalFailure()) return;
    EXPECT_EQ(Holders(Board()->touchAllowed), s.holders);
  }
}

// Captures by value because the step is stored in the table and runs long after this call has
// returned.
auto Click(const char* b) {
  return [b](UiTest& t) { Press(t, b); };
}
auto WaitFor(double s) {
  return [s](UiTest& t) { t.Wait(s); };
}

// Presses and their effects are separate steps because panels act about 0.1 s after the click. In
// the coin offer flow "setting panel" lasts through the click, becomes "hint panel" at the
// settings step, before the offer shows, and ends only after the offer is closed, so the gate is
// never seen open between the two panels. The 2.5 s wait outlasts the 2 s before the
// level-complete panel. While outside holds, a tap on the board must not add "check".
INSTANTIATE_TEST_SUITE_P(
    Flows, GateHoldersInPlay,
    ::testing::Values(
        FlowCase{"hint_button_then_close",
                 1000,
                 {{"press the hint button", Click("btnHint"), "hint panel"},
                  {"the panel shows", WaitFor(0.1), "hint panel"},
                  {"close", Click("btnClose"), "hint panel"},
                  {"the close step", WaitFor(0.1), "open"}}},
        FlowCase{"a_confirmed_hint_ends_the_panel_s_hold",
                 1000,
                 {{"press the hint button", Click("btnHint"), "hint panel"},
                  {"the panel shows", WaitFor(0.1), "hint panel"},
                  {"confirm", Click("btnOK"), "hint panel"},
                  {"the confirm step", WaitFor(0.1), "open"}}},
        FlowCase{"settings_hand_their_hold_to_the_coin_offer",
                 0,
                 {{"press the settings button", Click("btnSetting"), "setting panel"},
                  {"the panel shows", WaitFor(0.1), "setting panel"},
                  {"more coins", Click("btnMoreCoin"), "setting panel"},
                  {"the settings step", WaitFor(0.1), "hint panel"},
                  {"the offer shows", WaitFor(0.1), "hint panel"},
                  {"close the offer", Click("btnClose"), "hint panel"},
                  {"the close step", WaitFor(0.1), "open"}}},
        FlowCase{"settings_hand_their_hold_to_the_guide",
                 0,
                 {{"press the settings button", Click("btnSetting"), "setting panel"},
                  {"the panel shows", WaitFor(0.1), "setting panel"},
                  {"how to play", Click("btnHowToPlay"), "setting panel"},
                  {"the settings step", WaitFor(0.2), "guide panel"},
                  {"close the guide", Click("btnClose"), "guide panel"},
                  {"the close step", WaitFor(0.1), "open"}}},
        FlowCase{"a_reward_ends_the_coin_offer_s_hold",
                 0,
                 {{"press the hint button", Click("btnHint"), "hint panel"},
                  {"the offer shows", WaitFor(0.1), "hint panel"},
                  {"a reward is granted", [](UiTest& t) { t.Board()->RewardSuccess(); }, "open"}}},
        FlowCase{"a_reward_leaves_the_settings_hold",
                 0,
                 {{"press the settings button", Click("btnSetting"), "setting panel"},
                  {"the panel shows", WaitFor(0.1), "setting panel"},
                  {"a late reward is granted", [](UiTest& t) { t.Board()->RewardSuccess(); }, "setting panel"},
                  {"close", Click("btnClose"), "setting panel"},
                  {"the close step", WaitFor(0.1), "open"}}},
        FlowCase{"a_miss_holds_for_its_clear_step",
                 0,
                 {{"a wrong path", Miss, "check"}, {"the clear step", WaitFor(0.1), "open"}}},
        FlowCase{"a_match_lets_go_at_once", 0, {{"a target", [](UiTest& t) { TraceTarget(t, "123"); }, "open"}}},
        FlowCase{"the_last_target_holds_for_good",
                 1000,
                 {{"a target", [](UiTest& t) { TraceTarget(t, "123"); }, "open"},
                  {"the last target", [](UiTest& t) { TraceTarget(t, "4567"); }, "level complete"},
                  {"the level-complete panel", WaitFor(2.5), "level complete"},
                  {"a reward", [](UiTest& t) { t.Board()->RewardSuccess(); }, "level complete"},
                  {"the outside setter", [](UiTest& t) { t.Board()->SetTouchAllowedState(true); }, "level complete"}}},
        FlowCase{"the_outside_setter_holds_on_its_own",
                 0,
                 {{"closed from outside", [](UiTest& t) { t.Board()->SetTouchAllowedState(false); }, "outside"},
                  {"a miss cannot be made", Miss, "outside"},
                  {"the hint button is dead", Click("btnHint"), "outside"},
                  {"opened from outside", [](UiTest& t) { t.Board()->SetTouchAllowedState(true); }, "open"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
