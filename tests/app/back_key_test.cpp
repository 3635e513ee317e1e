// The back key through the real game: the top-most panel or ad closes as its
// own close button would, the board goes back to the title, and the title
// quits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

struct BackCase {
  const char* what;
  std::string before;  // ends on the screen Back is pressed on
  // Checked on the dumps right before Back and 0.3 s after it.
  std::function<void(const json& before, const json& after)> check;
};

int Clicks(const json& d) { return d["sound"]["clicks"]; }

std::vector<BackCase> Cases() {
  return {
      {"settings panel", kToBoardScript + "click btnSetting\nwait 0.3\n",
       [](const json& b, const json& a) {
         EXPECT_TRUE(b["ui"]["canvasSetting"].get<bool>());
         EXPECT_FALSE(a["ui"]["canvasSetting"].get<bool>());
         EXPECT_TRUE(a["board"]["touchAllowed"].get<bool>());
         EXPECT_EQ(Clicks(a), Clicks(b) + 1);  // the close button's sound
         EXPECT_EQ(a["scene"], "GameScene");
       }},
      {"guide over settings", kToBoardScript + "click btnSetting\nwait 0.3\nclick btnHowToPlay\nwait 0.4\n",
       [](const json& b, const json& a) {
         EXPECT_TRUE(b["ui"]["canvasGuide"].get<bool>());
         EXPECT_FALSE(b["board"]["touchAllowed"].get<bool>());
         EXPECT_FALSE(a["ui"]["canvasGuide"].get<bool>());
         EXPECT_FALSE(a["ui"]["canvasSetting"].get<bool>());
         EXPECT_TRUE(a["board"]["touchAllowed"].get<bool>());
       }},
      {"hint offer", "store TOTAL_COIN 500\n" + kToBoardScript + "click btnHint\nwait 0.3\n",
       [](const json& b, const json& a) {
         EXPECT_TRUE(b["ui"]["canvasHint"].get<bool>());
         EXPECT_FALSE(a["ui"]["canvasHint"].get<bool>());
         EXPECT_EQ(a["store"]["TOTAL_COIN"], 500);  // closing buys nothing
         EXPECT_TRUE(a["board"]["touchAllowed"].get<bool>());
       }},
      {"video A over the offer",
       kToBoardScript + "ads A ready on\nframes 1\nclick btnHint\nwait 0.3\nclick btnOK\nwait 1.2\n",
       [](const json& b, const json& a) {
         EXPECT_EQ(b["ads"]["showing"], "rewardA");
         // Skipped, as its button would: no reward, the offer stays up.
         EXPECT_TRUE(a["ads"]["showing"].is_null());
         EXPECT_TRUE(a["ui"]["canvasHint"].get<bool>());
         EXPECT_EQ(a["store"].value("REWARD_COUNT", 0), 0);
       }},
      {"board", kToBoardScript,
       [](const json& b, const json& a) {
         EXPECT_EQ(b["scene"], "GameScene");
         EXPECT_EQ(a["scene"], "StartScene");
       }},
  };
}

TEST(BackKey, ClosesTheTopMostThingFirst) {
  for (const BackCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const ScriptRun r = RunNumtrail(c.before + "dump\nkey back\nwait 0.3\ndump\n", {"--seed", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    c.check(r.dumps[0], r.dumps[1]);
  }
}

TEST(BackKey, TwiceFromAPanelReachesTheTitleAndThenQuits) {
  const ScriptRun r = RunNumtrail(kToBoardScript +
                                      "click btnSetting\nwait 0.3\n"
                                      "key back\nwait 0.3\ndump\n"
                                      "key back\nframes 2\ndump\n"
                                      "key back\ndump\n",
                                  {"--seed", "4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The last dump never comes: Back on the title ends the run.
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["scene"], "GameScene");
  EXPECT_EQ(r.dumps[1]["scene"], "StartScene");
}

TEST(BackKey, IsAScriptCommand) {
  const ScriptRun r = RunNumtrail("key home\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.ErrHas("script:1: key needs the name of a key: back")) << r.err;
}

}  // namespace
