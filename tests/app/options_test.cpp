// The settings' two switches: what they show in the dump, what they do, and
// that a restart of the game keeps them (in keys of their own, beside the
// untouched progress).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_script.h"

namespace {

const std::string kToSettings = "frames 2\nclick btnPlay\nwait 0.5\nclick btnSetting\nwait 0.3\n";

TEST(Options, SwitchesFlipAtOnceAndSurviveARestart) {
  const ScriptRun a =
      RunNumtrail("store TOTAL_COIN 321\n" + kToSettings + "dump\nclick btnSound\ndump\nclick btnTrailColours\ndump\n",
                  {"--seed", "3"});
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(a.dumps.size(), 3u);
  EXPECT_EQ(a.dumps[0]["options"], (nlohmann::json{{"sound", true}, {"trailColours", false}}));
  EXPECT_EQ(a.dumps[1]["options"], (nlohmann::json{{"sound", false}, {"trailColours", false}}));
  EXPECT_EQ(a.dumps[2]["options"], (nlohmann::json{{"sound", false}, {"trailColours", true}}));
  // The switch's own click is heard while sound is still on; none after.
  EXPECT_EQ(a.dumps[1]["sound"]["clicks"].get<int>(), a.dumps[0]["sound"]["clicks"].get<int>() + 1);
  EXPECT_EQ(a.dumps[2]["sound"]["clicks"], a.dumps[1]["sound"]["clicks"]);
  EXPECT_EQ(a.dumps[2]["store"]["TOTAL_COIN"], 321);

  // A new run on the same folder, and a board found with sound off: silent.
  const ScriptRun b =
      RunNumtrail("frames 2\ndump\nclick btnPlay\nwait 0.5\ndump\n", {"--seed", "3", "--data", a.dataDir});
  ASSERT_EQ(b.exitCode, 0) << b.err;
  EXPECT_EQ(b.dumps[0]["options"], (nlohmann::json{{"sound", false}, {"trailColours", true}}));
  EXPECT_EQ(b.dumps[1]["sound"]["clicks"], 0);
  EXPECT_EQ(b.dumps[1]["store"]["TOTAL_COIN"], 321);

  // Both back on in a third run, and kept so again.
  const ScriptRun c =
      RunNumtrail(kToSettings + "click btnSound\nclick btnTrailColours\n", {"--seed", "3", "--data", a.dataDir});
  ASSERT_EQ(c.exitCode, 0) << c.err;
  const ScriptRun d = RunNumtrail("frames 1\ndump\n", {"--seed", "3", "--data", a.dataDir});
  EXPECT_EQ(d.dumps.at(0)["options"], (nlohmann::json{{"sound", true}, {"trailColours", false}}));
}

TEST(Options, TrailColoursPaintEachFoundTrailItsOwnHue) {
  const ScriptRun first = RunNumtrail("frames 2\nclick btnPlay\nwait 0.5\ndump\n", {"--seed", "5"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto& targets = first.dumps.at(0)["board"]["targets"];
  ASSERT_GE(targets.size(), 3u);
  std::string traces;
  for (std::size_t k = 0; k < 2; ++k) {
    traces += "trace";
    for (const auto& c : targets[k]["cells"]) traces += " " + c[0].dump() + " " + c[1].dump();
    traces += "\n";
  }
  const ScriptRun r = RunNumtrail(
      "frames 2\nclick btnPlay\nwait 0.5\n" + traces +
          "wait 0.5\ndump\nclick btnSetting\nwait 0.3\nclick btnTrailColours\nframes 1\ndump\nclick btnTrailColours\n"
          "frames 1\ndump\n",
      {"--seed", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto colours = [&](std::size_t dump) {
    std::vector<nlohmann::json> out;
    for (std::size_t g = 0; g < 2; ++g) out.push_back(r.dumps[dump]["board"]["lines"][g][0]["color"]);
    return out;
  };
  const nlohmann::json orange = {255, 54, 0, 255};
  EXPECT_EQ(colours(0), (std::vector<nlohmann::json>{orange, orange})) << "one orange unless asked";
  const auto on = colours(1);
  EXPECT_NE(on[0], on[1]) << "two found trails share a hue";
  EXPECT_EQ(colours(2), (std::vector<nlohmann::json>{orange, orange})) << "switched off, the orange comes back";
}

}  // namespace
