// Ad flows through the real binary and its script driver, as a player and
// the stand-in services would play them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {

// Title, play, and the board built.
const std::string kToBoard = "frames 2\nclick btnPlay\nwait 0.5\n";
// The more-coins panel's OK, and its 0.1 s step.
const std::string kAskVideo = "call GameFace.MoreCoinRequest\nwait 0.2\nclick btnOK\nwait 0.2\n";

// The whole entry must match, level prefix included, so a caller passes "INFO: No RewardAds
// available." and part of a line finds nothing.
bool LogHas(const nlohmann::json& dump, const std::string& line) {
  for (const auto& l : dump["log"])
    if (l == line) return true;
  return false;
}

// A key that was never written gives -1, which keeps it apart from a stored 0. The tests rely on
// this: TOTAL_COIN at -1 after a refused video means that the game did not write the key, not that
// it wrote an empty purse.
int Store(const nlohmann::json& dump, const std::string& key) {
  return dump["store"].contains(key) ? dump["store"][key].get<int>() : -1;
}

// Three dumps are compared: the banner just made, the moment after OK with no source ready, and
// one second later.
TEST(AdScripts, NoVideoAvailable) {
  // kAskVideo ends with a wait of 0.2 s, longer than the panel's 0.1 s step, so the second dump
  // already shows what the request came to.
  const ScriptRun r =
      RunNumtrail(kToBoard + "ads B init\nframes 1\ndump\n" + kAskVideo + "dump\nwait 1\ndump\n", {"--seed", "3"});
  // ASSERT, not EXPECT: a script that stopped early leaves fewer dumps, and the indexing below
  // would run past the end of the vector.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_TRUE(r.dumps[0]["ads"]["banner"]["shown"].get<bool>() == false);  // made after the board: hidden
  const auto& d = r.dumps[1];
  EXPECT_TRUE(LogHas(d, "INFO: No RewardAds available."));
  EXPECT_FALSE(d["ads"]["banner"]["shown"].get<bool>());
  EXPECT_TRUE(d["ads"]["showing"].is_null());
  // The more-coins panel stays open when nothing could be played.
  EXPECT_TRUE(d["ui"]["canvasHint"].get<bool>());
  EXPECT_EQ(Store(d, "TOTAL_COIN"), -1);
  EXPECT_EQ(Store(d, "REWARD_COUNT"), -1);
  // Looks again a second later, to catch a banner that would come back late without a reward.
  EXPECT_FALSE(r.dumps[2]["ads"]["banner"]["shown"].get<bool>());
}

// The late half of a double tap on OK lands on the video that OK started,
// where its close or skip button is. In the ad's first second that closes
// nothing (a closed video pays nothing); a press after it does.
TEST(AdScripts, ALateSecondTapOnOkDoesNotCloseTheVideoItStarted) {
  // Each case makes just one source ready, so the random choice between sources cannot change
  // which video opens. The button is the one that ends that source's video.
  const struct {
    const char* what;
    std::string ready;
    const char* button;
    const char* showing;
  } cases[] = {{"video A", "ads A ready on\nframes 1\n", "btnAdSkip", "rewardA"},
               {"video B", "ads B init\nads B reward loaded\nframes 1\n", "btnAdClose", "rewardB"}};
  // Gives the middle of a named button as the "x y" text that the down command takes. The rect is
  // x, y, width, height: 100, 200, 80, 40 gives "140.000000 220.000000". If hit is not null, it
  // also receives the area in which the button takes presses.
  auto centre = [](const nlohmann::json& dump, const std::string& name, nlohmann::json* hit) {
    for (const auto& b : dump["buttons"])
      if (b["name"] == name) {
        if (hit) *hit = b["hit"];
        return std::to_string(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2) + " " +
               std::to_string(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2);
      }
    // An empty text means that the dump has no such button; the callers assert on it before they
    // build a script or read numbers from it.
    return std::string();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string offer = kToBoard + c.ready + "call GameFace.MoreCoinRequest\nwait 0.2\n";
    // A script is fixed before its run starts, so this first run only finds out where OK is. The
    // second run uses the same seed and the same opening steps, which puts OK in the same place.
    const ScriptRun first = RunNumtrail(offer + "dump\n", {"--seed", "4"});
    ASSERT_EQ(first.dumps.size(), 1u) << first.err;
    const std::string ok = centre(first.dumps[0], "btnOK", nullptr);
    ASSERT_FALSE(ok.empty());
    // A press at a bare point, not a click by name: whatever lies on top at that moment gets it,
    // as with a real finger. Clicking btnOK by name would not show that the tap meets the video's
    // button.
    const std::string tap = "down " + ok + "\nup\n";
    // The ad comes 0.1 s after OK; taps at about 0.1, 0.45 and 0.8 s of it.
    const ScriptRun r = RunNumtrail(offer + "click btnOK\nwait 0.2\ndump\n" + tap + "frames 19\n" + tap +
                                        "frames 19\n" + tap + "dump\nwait 0.4\n" + tap + "dump\n",
                                    {"--seed", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["ads"]["showing"], c.showing);
    nlohmann::json hit;
    // Has to pass before the reads below: without the button, hit stays null and get<float> would
    // throw.
    ASSERT_FALSE(centre(r.dumps[0], c.button, &hit).empty());
    // Where OK was is where the ad's button is: the tap would land on it.
    float x = 0, y = 0;
    // Turns the text made by centre back into two numbers, to compare them with the hit area's x,
    // y, width and height.
    std::sscanf(ok.c_str(), "%f %f", &x, &y);
    EXPECT_TRUE(x >= hit[0].get<float>() && x <= hit[0].get<float>() + hit[2].get<float>() &&
                y >= hit[1].get<float>() && y <= hit[1].get<float>() + hit[3].get<float>())
        << ok << " " << hit.dump();
    // Three taps have landed by now, the last at about 0.8 s, and the video must still be up.
    EXPECT_EQ(r.dumps[1]["ads"]["showing"], c.showing);
    // The last tap comes 0.4 s after that dump, at about 1.2 s of the video. It is past the
    // guarded first second, so the same press at the same point now closes it.
    EXPECT_TRUE(r.dumps[2]["ads"]["showing"].is_null());
    EXPECT_EQ(Store(r.dumps[2], "TOTAL_COIN"), -1);  // closed: nothing paid
    // The panel is still open after an unpaid video; in the test of the two grants the same flag
    // goes false.
    EXPECT_TRUE(r.dumps[2]["ui"]["canvasHint"].get<bool>());
  }
}

// Plays a whole reward from network B, then one from service A, with a dump before and after each
// payment.
TEST(AdScripts, TwoGrantsFromBothSources) {
  // Earned and closed are separate reports, with a dump between them, so the coins are seen to
  // come from the earned report and not from the close. Each report is followed by a frame,
  // because it acts only when the main loop runs.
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
  // The 10 coins named in the report appear only in the log line; the game pays its own 400.
  EXPECT_EQ(Store(r.dumps[1], "TOTAL_COIN"), 400);
  EXPECT_EQ(Store(r.dumps[1], "REWARD_COUNT"), 1);
  // The grant closes the panel and brings the banner back, which the tests without a payment see
  // the other way round.
  EXPECT_FALSE(r.dumps[1]["ui"]["canvasHint"].get<bool>());
  EXPECT_TRUE(r.dumps[1]["ads"]["banner"]["shown"].get<bool>());
  // Network B is spent, so the second video is service A's.
  EXPECT_EQ(r.dumps[2]["ads"]["showing"], "rewardA");
  // The played video is not loaded again by itself, and that leaves service A as the only source
  // for the second request.
  EXPECT_FALSE(r.dumps[2]["ads"]["rewardB"]["loaded"].get<bool>());
  // 400 from each video: 400 + 400 = 800, with two rewards counted.
  EXPECT_EQ(Store(r.dumps[3], "TOTAL_COIN"), 800);
  EXPECT_EQ(Store(r.dumps[3], "REWARD_COUNT"), 2);
  EXPECT_TRUE(r.dumps[3]["ads"]["showing"].is_null());
}

TEST(AdScripts, ADoubleTapInTheWindowedModePaysOnce) {
  // The stand-ins as in the window (timed loads, videos that play and end by
  // themselves), with sure fills and reports raised inline so the run is
  // the same every time.
  const std::string config = MakeTempDir() + "/config.ini";
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the game reads it.
  std::ofstream(config) << "standin_a_fill_rate = 1\nstandin_b_fill_rate = 1\nstandin_a_show_fail_rate = 0\n"
                           "standin_b_show_fail_rate = 0\nstandin_video_seconds = 1\n";
  // The two clicks follow each other with no wait between them. The 3 s after them outlast the 1 s
  // video, so a second payment would have time to show in the last dump.
  const std::string script =
      "ads auto\nads thread off\n" + kToBoard +
      "wait 6\ncall GameFace.MoreCoinRequest\nwait 0.2\ndump\nclick btnOK\nclick btnOK\nwait 3\ndump\n";
  for (const char* seed : {"1", "2", "3", "4"}) {  // both draws of the source
    SCOPED_TRACE(seed);
    const ScriptRun r = RunNumtrail(script, {"--seed", seed, "--config", config});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    // Both sources have to be ready here, or the four seeds would all test the same one.
    EXPECT_TRUE(r.dumps[0]["ads"]["rewardA"]["ready"].get<bool>());
    EXPECT_TRUE(r.dumps[0]["ads"]["rewardB"]["loaded"].get<bool>());
    // A double payment would show as 2 rewards and 800 coins.
    EXPECT_EQ(Store(r.dumps[1], "REWARD_COUNT"), 1);
    EXPECT_EQ(Store(r.dumps[1], "TOTAL_COIN"), 400);
  }
}

TEST(AdScripts, SkippedAndFailedVideos) {
  // The arm step makes one source ready, the end step is how its video stops, and lines is the
  // full log expected from that end.
  struct Case {
    const char* name;
    std::string arm, end;
    std::vector<std::string> lines;
  };
  // A closed network B video writes only its own line, while one that could not be shown also
  // writes "Reward failed.".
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
    // The first dump is needed although nothing in it is checked: the log compared below must hold
    // only the lines written after it, without the earlier load and opening reports.
    const ScriptRun r = RunNumtrail(kToBoard + c.arm + "frames 1\n" + kAskVideo + "dump\n" + c.end + "frames 1\ndump\n",
                                    {"--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto& d = r.dumps[1];
    std::vector<std::string> lines;
    for (const auto& l : d["log"]) lines.push_back(l.get<std::string>());
    // Compares the whole list, so an extra line, a repeated one or another order fails too.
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
  // The seeds are fixed, so the count is the same in each run of the test and the bounds below
  // cannot fail by chance.
  for (int seed = 1; seed <= 40; ++seed) {
    const ScriptRun r = RunNumtrail(kToBoard + "ads A ready on\nads B reward loaded\nframes 1\n" + kAskVideo + "dump\n",
                                    {"--seed", std::to_string(seed)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const auto& showing = r.dumps[0]["ads"]["showing"];
    // Also stops on null, which would mean that the request opened no video at all and would
    // otherwise be counted for network B.
    ASSERT_TRUE(showing == "rewardA" || showing == "rewardB") << showing;
    toA += showing == "rewardA" ? 1 : 0;
    ++runs;
  }
  // With 40 runs the bounds are 40 / 4 = 10 and 40 * 3 / 4 = 30: wide enough for an uneven draw,
  // narrow enough to catch a choice that favours one source.
  EXPECT_GE(toA, runs / 4);
  EXPECT_LE(toA, runs * 3 / 4);
}

TEST(AdScripts, TheFirstBoardBeforeNetworkBIsUp) {
  // The four dumps are the board before the network is up, the frame after it comes up, two
  // seconds later, and after a paid video.
  const std::string script = kToBoard +
                             "dump\n"
                             "ads B init\nframes 1\ndump\n"
                             "wait 2\ndump\n"
                             "ads A ready on\nframes 1\n" +
                             kAskVideo + "ads A finish finished\nframes 1\ndump\n";
  const ScriptRun r = RunNumtrail(script, {"--seed", "6"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u);
  // The banner checks below are meant for a board with bigScreen set. If seed 6 no longer gives
  // one, the test stops here instead of failing on the banner.
  ASSERT_TRUE(r.dumps[0]["board"]["bigScreen"].get<bool>());
  // No banner object exists yet; this is a different state from one that exists and is hidden,
  // which the next dump must show.
  EXPECT_FALSE(r.dumps[0]["ads"]["banner"]["exists"].get<bool>());
  EXPECT_TRUE(r.dumps[1]["ads"]["banner"]["exists"].get<bool>());
  EXPECT_FALSE(r.dumps[1]["ads"]["banner"]["shown"].get<bool>());
  // Time alone does not bring the banner out; the grant in the last dump does.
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
  // Writes one trace command for each target, with the cells' number pairs in the order of the
  // dump: cells [0,1] and [0,2] become "trace 0 1 0 2". Tracing all of them completes the level.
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
  // The cases cover the choice of slot: the first one when both are loaded, the second when it
  // alone is loaded, and no ad when slot 0 failed and slot 1 is still loading.
  const Case cases[] = {
      {"both loaded", "ads B inter 0 loaded\nads B inter 1 loaded\n", "interstitial"},
      {"slot 1 loaded", "ads B inter 1 loaded\n", "interstitial"},
      {"none loaded", "ads B inter 0 failed\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dump at 2.0 s sees canvasSS, and the one 0.3 s and a frame later sees the result of the
    // attempt. The closing steps are added only where an ad is expected, because "ads B inter
    // closed" is an error with no interstitial on screen and would end the script.
    const std::string script = kToBoard + c.loads + "frames 1\n" + traces +
                               "wait 2.0\ndump\nwait 0.3\nframes 1\ndump\n" +
                               (c.showing ? "wait 3\ndump\nads B inter closed\nframes 1\ndump\n" : "");
    const ScriptRun r = RunNumtrail(script, {"--seed", "8"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A case without an ad makes two dumps and a case with one makes four, so only the common
    // minimum is checked here.
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_TRUE(r.dumps[0]["ui"]["canvasSS"].get<bool>());
    EXPECT_FALSE(r.dumps[0]["ads"]["banner"]["shown"].get<bool>());
    const auto& at = r.dumps[1];
    const auto& slots = at["ads"]["interstitials"];
    if (!c.showing) {
      EXPECT_TRUE(at["ads"]["showing"].is_null());
      // A failed ad object stays in its slot; it is just not loaded.
      EXPECT_TRUE(slots[0]["exists"].get<bool>() && !slots[0]["loaded"].get<bool>());
      continue;
    }
    EXPECT_EQ(at["ads"]["showing"], c.showing);
    EXPECT_TRUE(LogHas(at, "INFO: HandleAdOpened event received"));
    // The name is turned into a std::string because == on two char pointers would compare
    // addresses, not text.
    if (std::string(c.name) == "both loaded") {
      EXPECT_FALSE(slots[0]["loaded"].get<bool>());
      // Showing one interstitial spends one slot only, and the other stays loaded.
      EXPECT_TRUE(slots[1]["loaded"].get<bool>());
    } else {
      EXPECT_FALSE(slots[1]["loaded"].get<bool>());
    }
    EXPECT_EQ(r.dumps[2]["ads"]["showing"], c.showing);  // not cut short
    EXPECT_TRUE(LogHas(r.dumps[3], "INFO: HandleAdClosed event received"));
    EXPECT_TRUE(r.dumps[3]["ads"]["showing"].is_null());
  }
}

// The same script runs with reports raised inline and on the worker, and both runs must give the
// same ad state and store at each dump.
TEST(AdScripts, ThreadedReportsLandInTheSameFrames) {
  const std::string flow = kToBoard + "ads B init\nads B reward loaded\nframes 1\ndump\n" + kAskVideo +
                           "ads B reward earned 10 coins\nframes 1\ndump\n";
  const ScriptRun plain = RunNumtrail(flow, {"--seed", "9"});
  const ScriptRun threaded = RunNumtrail("ads thread on\n" + flow, {"--seed", "9"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(threaded.exitCode, 0) << threaded.err;
  // The loop below indexes both runs with one counter, so the sizes have to agree first.
  ASSERT_EQ(plain.dumps.size(), threaded.dumps.size());
  for (std::size_t k = 0; k < plain.dumps.size(); ++k) {
    EXPECT_EQ(plain.dumps[k]["ads"], threaded.dumps[k]["ads"]);
    EXPECT_EQ(plain.dumps[k]["store"], threaded.dumps[k]["store"]);
  }
  // Two runs that both paid nothing would also be equal; this makes sure that the reward really
  // arrived.
  EXPECT_EQ(Store(threaded.dumps.back(), "TOTAL_COIN"), 400);
}

// With `ads auto` the stand-ins draw fills and failures from their own random
// source and raise reports on their own timers: the run's --seed and game
// time must fix both, so a script is the same run every time.
TEST(AdScripts, AutoModeRunsAreTheSameRunForTheSameSeed) {
  const std::string dir = MakeTempDir();
  const std::string config = dir + "/config.ini";
  // Fill rates of 0.5 and failure rates of 0.3 make the outcome hang on the draws. With rates of 0
  // or 1, a badly seeded source would go unnoticed.
  std::ofstream(config) << "standin_a_init_seconds = 0.2\nstandin_a_load_seconds = 0.2\n"
                           "standin_b_init_seconds = 0.3\nstandin_b_load_seconds = 0.2\n"
                           "standin_a_fill_rate = 0.5\nstandin_b_fill_rate = 0.5\n"
                           "standin_a_show_fail_rate = 0.3\nstandin_b_show_fail_rate = 0.3\n"
                           "standin_retry_seconds = 0.5\nstandin_video_seconds = 1\nstandin_seed = 0\n";
  std::string watch;
  // 12 steps of 0.25 s watch 3 s of play. The script does this before and after the request, which
  // makes the 24 dumps expected below.
  for (int k = 0; k < 12; ++k) watch += "wait 0.25\ndump\n";
  const std::string script = "ads auto\n" + kToBoard + watch + kAskVideo + watch;
  std::vector<ScriptRun> runs;
  for (int k = 0; k < 5; ++k) {
    runs.push_back(RunNumtrail(script, {"--seed", "5", "--config", config}));
    ASSERT_EQ(runs.back().exitCode, 0) << runs.back().err;
    ASSERT_EQ(runs.back().dumps.size(), 24u);
  }
  // Whole dumps are compared, log included. The first difference ends the test, and its message
  // names the run and the dump.
  for (std::size_t k = 1; k < runs.size(); ++k)
    for (std::size_t d = 0; d < runs[0].dumps.size(); ++d)
      ASSERT_EQ(runs[k].dumps[d], runs[0].dumps[d]) << "run " << k << " differs from run 0 at dump " << d;
}

// A stand-in seed too big for 64 bits is no seed, not an undefined cast.
TEST(AdScripts, AnOutOfRangeStandInSeedIsIgnored) {
  const std::string dir = MakeTempDir();
  // The second value is 2 to the power of 64, one more than the largest unsigned 64-bit number.
  for (const char* seed : {"1e300", "18446744073709551616", "-5"}) {
    SCOPED_TRACE(seed);
    // Opening the file for writing empties it, so each round leaves a single seed line.
    std::ofstream(dir + "/config.ini") << "standin_seed = " << seed << "\n";
    const ScriptRun r = RunNumtrail("ads auto\n" + kToBoard + "wait 3\ndump\n", {"--config", dir + "/config.ini"});
    // The seed that was used instead is not checked here, only that the run gets to its end.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dumps.size(), 1u);
  }
}

TEST(AdScripts, BadAdsCommandsAreRejected) {
  struct Case {
    std::string script;
    std::string message;  // on stderr
  };
  // Script lines are counted from 1, so a bad command after "frames 1" is reported at script:2.
  // The first four cases are badly written commands; the others are well formed but do not fit the
  // state of the ads, such as closing an interstitial when none is up.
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
    // Exit code 2 is the answer to both kinds of error, where a finished script gives 0.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.ErrHas(c.message)) << r.err;
  }
}

}  // namespace
