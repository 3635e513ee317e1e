// Ad flows through the real binary and its script driver, as a player and
// the stand-in services would play them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {

// Title, play, and the board built.
const std::string kToBoard = "frames 2\nclick btnPlay\nwait 0.5\n";
// The more-coins panel's OK, and its 0.1 s step.
const std::string kAskVideo = "call GameFace.MoreCoinRequest\nwait 0.2\nclick btnOK\nwait 0.2\n";

bool LogHas(const nlohmann::json& dump, const std::string& line) {
  for (const auto& l : dump["log"])
    if (l == line) return true;
  return false;
}

int Store(const nlohmann::json& dump, const std::string& key) {
  return dump["store"].contains(key) ? dump["store"][key].get<int>() : -1;
}

TEST(AdScripts, NoVideoAvailable) {
  const ScriptRun r =
      RunNumtrail(kToBoard + "ads B init\nframes 1\ndump\n" + kAskVideo + "dump\nwait 1\ndump\n", {"--seed", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_TRUE(r.dumps[0]["ads"]["banner"]["shown"].get<bool>() == false);  // made after the board: hidden
  const auto& d = r.dumps[1];
  EXPECT_TRUE(LogHas(d, "INFO: No RewardAds available."));
  EXPECT_FALSE(d["ads"]["banner"]["shown"].get<bool>());
  EXPECT_TRUE(d["ads"]["showing"].is_null());
  EXPECT_TRUE(d["ui"]["canvasHint"].get<bool>());
  EXPECT_EQ(Store(d, "TOTAL_COIN"), -1);
  EXPECT_EQ(Store(d, "REWARD_COUNT"), -1);
  EXPECT_FALSE(r.dumps[2]["ads"]["banner"]["shown"].get<bool>());
}

TEST(AdScripts, TwoGrantsFromBothSources) {
  const std::string script = kToBoard + "ads B init\nads B reward loaded\nframes 1\n" + kAskVideo +
                             "dump\n"
                             "ads B reward earned 10 coins\nframes 1\ndump\n"
                             "ads B reward closed\nframes 1\n"
                             "ads A ready on\nframes 1\n" +
                             kAskVideo +
                             "dump\n"
                             "ads A finish finished\nframes 1\ndump\n";
  const ScriptRun r = RunNumtrail(script, {"--seed", "4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u);
  EXPECT_EQ(r.dumps[0]["ads"]["showing"], "rewardB");
  EXPECT_TRUE(LogHas(r.dumps[0], "INFO: HandleRewardedAdOpening event received"));
  EXPECT_TRUE(LogHas(r.dumps[1], "INFO: HandleRewardedAdRewarded event received for 10 coins"));
  EXPECT_EQ(Store(r.dumps[1], "TOTAL_COIN"), 400);
  EXPECT_EQ(Store(r.dumps[1], "REWARD_COUNT"), 1);
  EXPECT_FALSE(r.dumps[1]["ui"]["canvasHint"].get<bool>());
  EXPECT_TRUE(r.dumps[1]["ads"]["banner"]["shown"].get<bool>());
  // Network B is spent, so the second video is service A's.
  EXPECT_EQ(r.dumps[2]["ads"]["showing"], "rewardA");
  EXPECT_FALSE(r.dumps[2]["ads"]["rewardB"]["loaded"].get<bool>());
  EXPECT_EQ(Store(r.dumps[3], "TOTAL_COIN"), 800);
  EXPECT_EQ(Store(r.dumps[3], "REWARD_COUNT"), 2);
  EXPECT_TRUE(r.dumps[3]["ads"]["showing"].is_null());
}

TEST(AdScripts, ADoubleTapInTheWindowedModePaysOnce) {
  // The stand-ins as in the window (timed loads, videos that play and end by
  // themselves), with sure fills and reports raised inline so the run is
  // the same every time.
  const std::string config = MakeTempDir() + "/config.ini";
  std::ofstream(config) << "standin_a_fill_rate = 1\nstandin_b_fill_rate = 1\nstandin_a_show_fail_rate = 0\n"
                           "standin_b_show_fail_rate = 0\nstandin_video_seconds = 1\n";
  const std::string script =
      "ads auto\nads thread off\n" + kToBoard +
      "wait 6\ncall GameFace.MoreCoinRequest\nwait 0.2\ndump\nclick btnOK\nclick btnOK\nwait 3\ndump\n";
  for (const char* seed : {"1", "2", "3", "4"}) {  // both draws of the source
    SCOPED_TRACE(seed);
    const ScriptRun r = RunNumtrail(script, {"--seed", seed, "--config", config});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_TRUE(r.dumps[0]["ads"]["rewardA"]["ready"].get<bool>());
    EXPECT_TRUE(r.dumps[0]["ads"]["rewardB"]["loaded"].get<bool>());
    EXPECT_EQ(Store(r.dumps[1], "REWARD_COUNT"), 1);
    EXPECT_EQ(Store(r.dumps[1], "TOTAL_COIN"), 400);
  }
}

TEST(AdScripts, SkippedAndFailedVideos) {
  struct Case {
    const char* name;
    std::string arm, end;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"A skipped", "ads A ready on\n", "ads A finish skipped\n", {"INFO: Reward failed."}},
      {"A failed", "ads A ready on\n", "ads A finish failed\n", {"INFO: Reward failed."}},
      {"B failed to show",
       "ads B reward loaded\n",
       "ads B reward failed-to-show\n",
       {"INFO: HandleRewardedAdFailedToShow event received with message: The video could not be played.",
        "INFO: Reward failed."}},
      {"B closed", "ads B reward loaded\n", "ads B reward closed\n", {"INFO: HandleRewardedAdClosed event received"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptRun r = RunNumtrail(kToBoard + c.arm + "frames 1\n" + kAskVideo + "dump\n" + c.end + "frames 1\ndump\n",
                                    {"--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto& d = r.dumps[1];
    std::vector<std::string> lines;
    for (const auto& l : d["log"]) lines.push_back(l.get<std::string>());
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(Store(d, "TOTAL_COIN"), -1);
    EXPECT_EQ(Store(d, "REWARD_COUNT"), -1);
    EXPECT_TRUE(d["ui"]["canvasHint"].get<bool>());
    EXPECT_TRUE(d["ads"]["showing"].is_null());
  }
}

// Both sources ready: which one plays follows the seeded random source, and
// over many runs about half go each way.
TEST(AdScripts, BothReadySplitsBetweenTheSources) {
  int toA = 0, runs = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    const ScriptRun r = RunNumtrail(kToBoard + "ads A ready on\nads B reward loaded\nframes 1\n" + kAskVideo + "dump\n",
                                    {"--seed", std::to_string(seed)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const auto& showing = r.dumps[0]["ads"]["showing"];
    ASSERT_TRUE(showing == "rewardA" || showing == "rewardB") << showing;
    toA += showing == "rewardA" ? 1 : 0;
    ++runs;
  }
  EXPECT_GE(toA, runs / 4);
  EXPECT_LE(toA, runs * 3 / 4);
}

TEST(AdScripts, TheFirstBoardBeforeNetworkBIsUp) {
  const std::string script = kToBoard +
                             "dump\n"
                             "ads B init\nframes 1\ndump\n"
                             "wait 2\ndump\n"
                             "ads A ready on\nframes 1\n" +
                             kAskVideo + "ads A finish finished\nframes 1\ndump\n";
  const ScriptRun r = RunNumtrail(script, {"--seed", "6"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u);
  ASSERT_TRUE(r.dumps[0]["board"]["bigScreen"].get<bool>());
  EXPECT_FALSE(r.dumps[0]["ads"]["banner"]["exists"].get<bool>());
  EXPECT_TRUE(r.dumps[1]["ads"]["banner"]["exists"].get<bool>());
  EXPECT_FALSE(r.dumps[1]["ads"]["banner"]["shown"].get<bool>());
  EXPECT_FALSE(r.dumps[2]["ads"]["banner"]["shown"].get<bool>());
  EXPECT_TRUE(r.dumps[3]["ads"]["banner"]["shown"].get<bool>());  // shown again by the grant
}

// The interstitial attempt at completion: the level is traced from the
// board's own dump (the same seed builds the same board).
TEST(AdScripts, InterstitialAtCompletion) {
  const ScriptRun first = RunNumtrail(kToBoard + "dump\n", {"--seed", "8"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(first.dumps.size(), 1u);
  std::string traces;
  for (const auto& t : first.dumps[0]["board"]["targets"]) {
    traces += "trace";
    for (const auto& cell : t["cells"])
      for (int k = 0; k < 2; ++k) {
        traces += ' ';
        traces += std::to_string(cell[static_cast<std::size_t>(k)].get<int>());
      }
    traces += "\n";
  }
  struct Case {
    const char* name;
    std::string loads;
    const char* showing;  // null: nothing
  };
  const Case cases[] = {
      {"both loaded", "ads B inter 0 loaded\nads B inter 1 loaded\n", "interstitial"},
      {"slot 1 loaded", "ads B inter 1 loaded\n", "interstitial"},
      {"none loaded", "ads B inter 0 failed\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = kToBoard + c.loads + "frames 1\n" + traces +
                               "wait 2.0\ndump\nwait 0.3\nframes 1\ndump\n" +
                               (c.showing ? "wait 3\ndump\nads B inter closed\nframes 1\ndump\n" : "");
    const ScriptRun r = RunNumtrail(script, {"--seed", "8"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_TRUE(r.dumps[0]["ui"]["canvasSS"].get<bool>());
    EXPECT_FALSE(r.dumps[0]["ads"]["banner"]["shown"].get<bool>());
    const auto& at = r.dumps[1];
    const auto& slots = at["ads"]["interstitials"];
    if (!c.showing) {
      EXPECT_TRUE(at["ads"]["showing"].is_null());
      EXPECT_TRUE(slots[0]["exists"].get<bool>() && !slots[0]["loaded"].get<bool>());
      continue;
    }
    EXPECT_EQ(at["ads"]["showing"], c.showing);
    EXPECT_TRUE(LogHas(at, "INFO: HandleAdOpened event received"));
    if (std::string(c.name) == "both loaded") {
      EXPECT_FALSE(slots[0]["loaded"].get<bool>());
      EXPECT_TRUE(slots[1]["loaded"].get<bool>());
    } else {
      EXPECT_FALSE(slots[1]["loaded"].get<bool>());
    }
    EXPECT_EQ(r.dumps[2]["ads"]["showing"], c.showing);  // not cut short
    EXPECT_TRUE(LogHas(r.dumps[3], "INFO: HandleAdClosed event received"));
    EXPECT_TRUE(r.dumps[3]["ads"]["showing"].is_null());
  }
}

TEST(AdScripts, ThreadedReportsLandInTheSameFrames) {
  const std::string flow = kToBoard + "ads B init\nads B reward loaded\nframes 1\ndump\n" + kAskVideo +
                           "ads B reward earned 10 coins\nframes 1\ndump\n";
  const ScriptRun plain = RunNumtrail(flow, {"--seed", "9"});
  const ScriptRun threaded = RunNumtrail("ads thread on\n" + flow, {"--seed", "9"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(threaded.exitCode, 0) << threaded.err;
  ASSERT_EQ(plain.dumps.size(), threaded.dumps.size());
  for (std::size_t k = 0; k < plain.dumps.size(); ++k) {
    EXPECT_EQ(plain.dumps[k]["ads"], threaded.dumps[k]["ads"]);
    EXPECT_EQ(plain.dumps[k]["store"], threaded.dumps[k]["store"]);
  }
  EXPECT_EQ(Store(threaded.dumps.back(), "TOTAL_COIN"), 400);
}

TEST(AdScripts, BadAdsCommandsAreRejected) {
  struct Case {
    std::string script;
    std::string message;  // on stderr
  };
  const Case cases[] = {
      {"frames 1\nads A ready maybe\n", "script:2: ads A ready: expected on or off"},
      {"ads B inter 2 loaded\n", "script:1: ads B inter: SLOT must be 0 or 1"},
      {"ads B reward earned lots coins\n", "script:1: ads B reward earned: AMOUNT must be a number"},
      {"ads C go\n", "script:1: ads: expected"},
      {"frames 2\nads A finish finished\n", "script:2: no service A video on screen"},
      {"frames 2\nads B reward earned 1 coin\n", "script:2: no network B video on screen"},
      {"frames 2\nads B inter closed\n", "script:2: no interstitial on screen"},
      {"frames 2\nads B inter 0 loaded\n", "script:2: ads B inter: slot 0 holds no interstitial"},
      {"frames 2\nads B reward loaded\nads B reward loaded\n", "script:3: the ad is not loading (it is loaded)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ScriptRun r = RunNumtrail(c.script);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.ErrHas(c.message)) << r.err;
  }
}

}  // namespace
