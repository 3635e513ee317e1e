// The screens and panels driven through the real game, as a player would:
// scripts of clicks and traces, checked against the state dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

// Written in the form the dump uses for digitColors, so cells can be compared with it directly.
const json kHintColor = json::array({19, 255, 0, 255});

// Runs one script in a fresh game and requires a clean exit, printing the game's error output
// otherwise. The fixed seed makes runs repeatable: a test can read the board in one run and trace
// its cells in another, as long as both start from the same store lines.
ScriptRun Play(const std::string& script, std::vector<std::string> args = {}) {
  args.insert(args.end(), {"--seed", "7"});
  ScriptRun r = RunNumtrail(script, args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r;
}

// The title, then the game scene with its board built.
const std::string kIntoGame = "click btnPlay\nwait 0.5\n";

// Joins the row and column of each cell in path order: [[0,1],[0,2]] becomes "trace 0 1 0 2".
std::string TraceOf(const json& cells) {
  std::string s = "trace";
  for (const auto& c : cells) {
    s += ' ';
    s += std::to_string(c[0].get<int>());
    s += ' ';
    s += std::to_string(c[1].get<int>());
  }
  return s + "\n";
}

// Two neighbouring cells whose digits spell no target: a sure miss.
std::string MissTrace(const json& board) {
  // Slides a two-digit window along row 0 and takes the first pair that is not a target. If the
  // row starts 1234 and 12 is a target, the next pair 23 gives "trace 0 1 0 2".
  for (int j = 0; j + 1 < board["cols"].get<int>(); ++j) {
    const std::string row = board["grid"][0];
    const std::string s = row.substr(static_cast<std::size_t>(j), 2);
    bool target = false;
    for (const auto& t : board["targets"]) target = target || t["str"] == s;
    if (!target) return "trace 0 " + std::to_string(j) + " 0 " + std::to_string(j + 1) + "\n";
  }
  // Marks the test as failed but lets it go on, so the caller gets an empty script step.
  ADD_FAILURE() << "no miss in row 0";
  return "";
}

// Plays a separate game just to learn its board. The argument holds store lines that must come
// before the play button is pressed, since they can change the level. Without a dump the result is
// null, which callers check before using it.
json BoardOf(const std::string& before = "") {
  ScriptRun r = Play(before + kIntoGame + "dump\n");
  return r.dumps.empty() ? json() : r.dumps.back()["board"];
}

TEST(UiScript, TitleCameraAndPlay) {
  for (int h : {2340, 1920, 3200, 1024, 2048}) {
    SCOPED_TRACE(h);
    ScriptRun r = Play("dump\nclick btnPlay\nframes 2\ndump\n", {"--screen", "1080x" + std::to_string(h)});
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0]["scene"], "StartScene");
    // Half the screen height at 100 pixels a unit, so 2340 gives 11.7; the tolerance absorbs float
    // rounding in the dump.
    EXPECT_NEAR(r.dumps[0]["camera"]["orthoSize"].get<double>(), h / 200.0, 1e-5);
    EXPECT_EQ(r.dumps[0]["sound"]["clicks"], 0);
    // The title has no game interface, so the dump holds null there.
    EXPECT_TRUE(r.dumps[0]["ui"].is_null());
    EXPECT_EQ(r.dumps[1]["scene"], "GameScene");
    EXPECT_EQ(r.dumps[1]["sound"]["clicks"], 1);
  }
}

TEST(UiScript, GameStartsCoveredThenShowsTheTopBar) {
  ScriptRun r = Play("click btnPlay\ndump\nwait 0.5\ndump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  const json& a = r.dumps[0]["ui"];
  // Right after the load the cover is up and the top bar hidden; half a second later it is the
  // other way round.
  EXPECT_TRUE(a["canvasReady"].get<bool>());
  EXPECT_FALSE(a["topBar"].get<bool>());
  const json& b = r.dumps[1]["ui"];
  EXPECT_FALSE(b["canvasReady"].get<bool>());
  EXPECT_TRUE(b["topBar"].get<bool>());
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(b["txtDetail"], (json{{"shown", true}, {"text", "LEVEL 1"}}));
  EXPECT_FALSE(b["txtSlide"]["shown"].get<bool>());
  EXPECT_TRUE(b["btnHint"].get<bool>());
  EXPECT_TRUE(b["btnSetting"].get<bool>());
  for (const char* p : {"canvasSS", "canvasHint", "canvasSetting", "canvasGuide"}) EXPECT_FALSE(b[p].get<bool>()) << p;
}

TEST(UiScript, HintOfferFollowsTheBalance) {
  struct Case {
    const char* store;  // empty: never stored
    int type;
    const char* title;
    const char* content;
  };
  const char* paid = "COST 150 COINS TO REVEAL A PATH.";
  const char* video = "JUST WATCH A QUICK VIDEO TO GET +400 COINS IN REWARD.";
  // 149 and 150 sit on either side of the price, and the first case has no stored balance, which
  // must count as 0.
  for (const Case& c : {Case{"", 1, "SORRY, NOT ENOUGH COIN!", video}, Case{"0", 1, "SORRY, NOT ENOUGH COIN!", video},
                        Case{"149", 1, "SORRY, NOT ENOUGH COIN!", video}, Case{"150", 0, "NEED HELP ?", paid}}) {
    SCOPED_TRACE(c.store);
    // For the empty case no store command is written at all, so the key really is absent.
    const std::string pre = *c.store ? std::string("store TOTAL_COIN ") + c.store + "\n" : "";
    ScriptRun r = Play(pre + kIntoGame + "click btnHint\ndump\nwait 0.1\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    // The press closes the gate and clicks; the panel follows 0.1 s later.
    EXPECT_FALSE(r.dumps[0]["board"]["touchAllowed"].get<bool>());
    EXPECT_FALSE(r.dumps[0]["ui"]["canvasHint"].get<bool>());
    // The play button and the hint button.
    EXPECT_EQ(r.dumps[0]["sound"]["clicks"], 2);
    const json& ui = r.dumps[1]["ui"];
    EXPECT_TRUE(ui["canvasHint"].get<bool>());
    EXPECT_EQ(ui["hint"], (json{{"type", c.type}, {"title", c.title}, {"content", c.content}}));
    EXPECT_FALSE(r.dumps[1]["board"]["touchAllowed"].get<bool>());
    if (*c.store) {
      EXPECT_EQ(r.dumps[1]["store"]["TOTAL_COIN"], std::stoi(c.store));
    } else {
      // Showing the offer only reads the balance; it must not create the key.
      EXPECT_FALSE(r.dumps[1]["store"].contains("TOTAL_COIN"));
    }
  }
}

TEST(UiScript, ConfirmingAHintRevealsOnePathForItsPrice) {
  // OK pressed twice within the wait acts once.
  ScriptRun r = Play("store TOTAL_COIN 300\n" + kIntoGame +
                     "click btnHint\nwait 0.1\nclick btnOK\nclick btnOK\ndump\nwait 0.1\ndump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  // The dump comes while the first press is still waiting, so nothing has been paid yet.
  EXPECT_EQ(r.dumps[0]["store"]["TOTAL_COIN"], 300);
  // Play, hint and both OK presses: the second OK sounds although it does nothing.
  EXPECT_EQ(r.dumps[0]["sound"]["clicks"], 4);
  const json& d = r.dumps[1];
  // One price taken from 300; acting twice would leave 0.
  EXPECT_EQ(d["store"]["TOTAL_COIN"], 150);
  EXPECT_TRUE(d["board"]["touchAllowed"].get<bool>());
  EXPECT_FALSE(d["ui"]["canvasHint"].get<bool>());
  // A target counts only if all its cells have the hint colour. Exactly one may, and it is still
  // not found.
  int hinted = 0;
  for (const auto& t : d["board"]["targets"]) {
    bool all = true;
    for (const auto& c : t["cells"])
      all = all && d["board"]["digitColors"][c[0].get<int>()][c[1].get<int>()] == kHintColor;
    hinted += all ? 1 : 0;
    EXPECT_FALSE(t["found"].get<bool>());
  }
  EXPECT_EQ(hinted, 1);
}

TEST(UiScript, ClosingTheOfferTakesNothingAndReopensTheBoard) {
  ScriptRun r =
      Play("store TOTAL_COIN 150\n" + kIntoGame + "click btnHint\nwait 0.1\nclick btnClose\ndump\nwait 0.1\ndump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  // The close press waits too, so the first dump still shows the offer and a closed gate.
  EXPECT_TRUE(r.dumps[0]["ui"]["canvasHint"].get<bool>());
  EXPECT_FALSE(r.dumps[0]["board"]["touchAllowed"].get<bool>());
  EXPECT_FALSE(r.dumps[1]["ui"]["canvasHint"].get<bool>());
  EXPECT_TRUE(r.dumps[1]["board"]["touchAllowed"].get<bool>());
  EXPECT_EQ(r.dumps[1]["store"]["TOTAL_COIN"], 150);
  // Looks at every digit on the board, so even a partly coloured path would be noticed.
  for (const auto& row : r.dumps[1]["board"]["digitColors"])
    for (const auto& c : row) EXPECT_NE(c, kHintColor);
}

TEST(UiScript, DoublePressesOpenOnePanel) {
  // The first press closes the gate at once, before its panel appears, so the two presses after it
  // find the gate closed.
  ScriptRun r = Play(kIntoGame + "click btnHint\nclick btnHint\nclick btnSetting\ndump\nwait 0.2\ndump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["sound"]["clicks"], 2);  // play, and the first hint press
  EXPECT_TRUE(r.dumps[1]["ui"]["canvasHint"].get<bool>());
  EXPECT_FALSE(r.dumps[1]["ui"]["canvasSetting"].get<bool>());
  // Still 2 after the wait: the ignored presses are not saved up for later.
  EXPECT_EQ(r.dumps[1]["sound"]["clicks"], 2);
}

// Closed by a miss's pause, a panel, or a finished level: the HUD buttons
// neither act nor click.
TEST(UiScript, ClosedGateMakesHudButtonsDeadAndSilent) {
  // Read once and used to script the cases below, which works because they run with the same seed
  // and an empty store.
  const json board = BoardOf();
  ASSERT_FALSE(board.is_null());
  std::string all;
  // Tracing every target in turn finishes the level.
  for (const auto& t : board["targets"]) all += TraceOf(t["cells"]);
  struct Case {
    const char* what;
    std::string close;
  };
  const Case cases[] = {
      {"right after a miss", MissTrace(board)},
      {"settings up", "click btnSetting\nwait 0.1\n"},
      {"level finished", all + "wait 0.5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three dumps: before the presses, just after them, and 0.3 s later, when any panel they had
    // started would be up.
    ScriptRun r = Play(kIntoGame + c.close + "dump\nclick btnHint\nclick btnSetting\nframes 1\ndump\nwait 0.3\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_FALSE(r.dumps[0]["board"]["touchAllowed"].get<bool>());
    // The cases reach this point after different numbers of clicks, so each is compared with its
    // own first dump.
    const json clicks = r.dumps[0]["sound"]["clicks"];
    EXPECT_EQ(r.dumps[1]["sound"]["clicks"], clicks);
    const json& ui = r.dumps[2]["ui"];
    EXPECT_FALSE(ui["canvasHint"].get<bool>());
    // In the settings case the panel was already open and must stay so; in the others it must not
    // appear.
    EXPECT_EQ(ui["canvasSetting"].get<bool>(), std::string(c.what) == "settings up");
  }
}

TEST(UiScript, SettingsHandOverAndTheNextPanelReopensTheGate) {
  struct Case {
    const char* button;
    const char* panel;
  };
  for (const Case& c : {Case{"btnMoreCoin", "canvasHint"}, Case{"btnHowToPlay", "canvasGuide"}}) {
    SCOPED_TRACE(c.button);
    // The dumps follow the hand-over: settings up, 0.1 s after the button, 0.2 s, a second later,
    // and after the next panel is closed.
    ScriptRun r = Play("store TOTAL_COIN 777\n" + kIntoGame + "click btnSetting\nwait 0.1\ndump\nclick " + c.button +
                       "\nwait 0.1\ndump\nwait 0.1\ndump\nwait 1\ndump\nclick btnClose\nwait 0.1\ndump\n");
    ASSERT_EQ(r.dumps.size(), 5u);
    EXPECT_TRUE(r.dumps[0]["ui"]["canvasSetting"].get<bool>());
    EXPECT_EQ(r.dumps[0]["ui"]["coinNum"], "777");
    // 0.1 s: settings gone, nothing yet; 0.2 s: the next panel.
    EXPECT_FALSE(r.dumps[1]["ui"]["canvasSetting"].get<bool>());
    EXPECT_FALSE(r.dumps[1]["ui"][c.panel].get<bool>());
    EXPECT_TRUE(r.dumps[2]["ui"][c.panel].get<bool>());
    // Dumps 1 to 3 cover the gap between the panels and the long stay on the second one; the gate
    // must not open in any of them.
    for (int k : {1, 2, 3}) EXPECT_FALSE(r.dumps[k]["board"]["touchAllowed"].get<bool>()) << k;
    // 777 coins would pay for a hint, so the video offer here comes from the button pressed and
    // not from the balance.
    if (std::string(c.panel) == "canvasHint") {
      EXPECT_EQ(r.dumps[2]["ui"]["hint"],
                (json{{"type", 1},
                      {"title", "WANT MORE COINS ?"},
                      {"content", "PLEASE WATCH A QUICK VIDEO TO GET +400 COINS IN REWARD."}}));
    }
    EXPECT_FALSE(r.dumps[4]["ui"][c.panel].get<bool>());
    EXPECT_TRUE(r.dumps[4]["board"]["touchAllowed"].get<bool>());
    // Passing through the offer and closing it costs nothing.
    EXPECT_EQ(r.dumps[4]["store"]["TOTAL_COIN"], 777);
  }
}

TEST(UiScript, SettingsShowTheBalanceReadAtOpening) {
  ScriptRun r = Play("store TOTAL_COIN 200\n" + kIntoGame +
                     "click btnSetting\nwait 0.1\ndump\nstore TOTAL_COIN 600\nframes 5\ndump\n"
                     "click btnClose\nwait 0.1\nclick btnSetting\nwait 0.1\ndump\n");
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["ui"]["coinNum"], "200");
  // The store already holds 600, but the open panel keeps the number it read when it was shown.
  EXPECT_EQ(r.dumps[1]["ui"]["coinNum"], "200");
  EXPECT_EQ(r.dumps[1]["store"]["TOTAL_COIN"], 600);
  // Opening the panel again reads the store afresh.
  EXPECT_EQ(r.dumps[2]["ui"]["coinNum"], "600");
}

TEST(UiScript, ResetKeepsCoinsAndLevelAndDealsAFreshBoard) {
  const std::string pre = "store TOTAL_COIN 321\nstore RQ_CURR_LEVEL 4\n";
  // The same store lines go into both runs; with another level the traced cells would not match
  // the board.
  const json board = BoardOf(pre);
  ASSERT_FALSE(board.is_null());
  ASSERT_EQ(board["level"], 4);
  ScriptRun r =
      Play(pre + kIntoGame + TraceOf(board["targets"][0]["cells"]) +
           "dump\nclick btnSetting\nwait 0.1\nclick btnResetGame\nwait 0.1\nframes 1\ndump\nwait 0.5\ndump\n");
  ASSERT_EQ(r.dumps.size(), 3u);
  // Shows that there was progress to lose before the reset.
  EXPECT_TRUE(r.dumps[0]["board"]["targets"][0]["found"].get<bool>());
  // Straight after the load the new scene is covered and not built yet.
  EXPECT_TRUE(r.dumps[1]["ui"]["canvasReady"].get<bool>());
  const json& d = r.dumps[2];
  EXPECT_EQ(d["scene"], "GameScene");
  EXPECT_EQ(d["board"]["level"], 4);
  // Levels are stored from 0 and shown from 1, so index 4 reads LEVEL 5.
  EXPECT_EQ(d["ui"]["txtDetail"]["text"], "LEVEL 5");
  for (const auto& t : d["board"]["targets"]) EXPECT_FALSE(t["found"].get<bool>());
  EXPECT_TRUE(d["board"]["touchAllowed"].get<bool>());
  // Compares the whole store with the dump taken before the reset, so a change to any key would
  // show.
  EXPECT_EQ(d["store"], r.dumps[0]["store"]);
  EXPECT_EQ(d["store"]["TOTAL_COIN"], 321);
  EXPECT_FALSE(d["ui"]["canvasSetting"].get<bool>());
}

TEST(UiScript, NextLevelAfterCompletion) {
  const json board = BoardOf();
  ASSERT_FALSE(board.is_null());
  std::string all;
  for (const auto& t : board["targets"]) all += TraceOf(t["cells"]);
  // The completion panel comes about two seconds after the last trace: not yet at 1.9 s, but there
  // at 2.1 s.
  ScriptRun r = Play(kIntoGame + all + "wait 1.9\ndump\nwait 0.2\ndump\nclick btnNext\nwait 0.5\ndump\n");
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_FALSE(r.dumps[0]["ui"]["canvasSS"].get<bool>());
  EXPECT_TRUE(r.dumps[1]["ui"]["canvasSS"].get<bool>());
  EXPECT_EQ(r.dumps[1]["ui"]["txtContent"], "You have completed the LEVEL 1/1001");
  // The stored index has already moved on when the panel appears, before btnNext is pressed, while
  // the text still names the level just finished.
  EXPECT_EQ(r.dumps[1]["store"]["RQ_CURR_LEVEL"], 1);
  const json& d = r.dumps[2];
  EXPECT_EQ(d["board"]["level"], 1);
  EXPECT_EQ(d["ui"]["txtDetail"]["text"], "LEVEL 2");
  EXPECT_FALSE(d["ui"]["canvasSS"].get<bool>());
  EXPECT_TRUE(d["board"]["touchAllowed"].get<bool>());
  // The next button adds the only click between these two dumps.
  EXPECT_EQ(d["sound"]["clicks"], r.dumps[1]["sound"]["clicks"].get<int>() + 1);
}

TEST(UiScript, EveryButtonClickCountsOneClickSound) {
  // Each step presses one button and waits until its effect is over, so the following press finds
  // its button and an open gate where it needs one. OK on the video offer leaves the panel up,
  // which is why a close comes after it.
  const char* steps[] = {"click btnPlay\nwait 0.5\n",  "click btnSetting\nwait 0.1\n", "click btnHowToPlay\nwait 0.2\n",
                         "click btnClose\nwait 0.1\n", "click btnSetting\nwait 0.1\n", "click btnMoreCoin\nwait 0.2\n",
                         "click btnOK\nwait 0.1\n",    "click btnClose\nwait 0.1\n",   "click btnHint\nwait 0.1\n",
                         "click btnClose\nwait 0.1\n"};
  std::string script = "dump\n";
  for (const char* s : steps) script += std::string(s) + "dump\n";
  ScriptRun r = Play(script);
  ASSERT_EQ(r.dumps.size(), std::size(steps) + 1);
  // One dump comes before the first step and one after each, so dump k must show exactly k clicks.
  for (std::size_t k = 0; k < r.dumps.size(); ++k) EXPECT_EQ(r.dumps[k]["sound"]["clicks"], k) << k;
}

TEST(UiScript, PanelButtonsAreClickableOnEveryDevice) {
  // Tall phone screens and 3:4 tablet screens, since the layout decides where the buttons end up.
  for (const char* screen : {"1080x2340", "1080x1920", "1440x3200", "768x1024", "1536x2048"}) {
    SCOPED_TRACE(screen);
    ScriptRun r = Play(kIntoGame +
                           "click btnSetting\nwait 0.1\nclick btnHowToPlay\nwait 0.2\ndump\nclick btnClose\nwait 0.1\n"
                           "click btnSetting\nwait 0.1\nclick btnMoreCoin\nwait 0.2\ndump\nclick btnClose\nwait 0.1\n"
                           "dump\n",
                       {"--screen", screen});
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_TRUE(r.dumps[0]["ui"]["canvasGuide"].get<bool>());
    EXPECT_TRUE(r.dumps[1]["ui"]["canvasHint"].get<bool>());
    EXPECT_TRUE(r.dumps[2]["board"]["touchAllowed"].get<bool>());
    // Play, settings, how to play, close, settings, more coins and close; a button that could not
    // be hit would lower the count.
    EXPECT_EQ(r.dumps[2]["sound"]["clicks"], 7);
  }
}

}  // namespace
