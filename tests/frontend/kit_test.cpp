// The kit's frame steps and key routing: what every front end (the window,
// the page, headless) does with time and with keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/kit/frame_steps.h"
#include "frontend/kit/key_routing.h"
#include "tests/support/test_world.h"

namespace {

using eng::frontend::FrameSteps;
using eng::frontend::KeyPress;
using eng::frontend::KeyResult;

struct StepsCase {
  const char* name;
  std::vector<double> frameTimes;  // seconds
  std::vector<int> steps;          // steps each frame runs
};
void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class Steps : public testing::TestWithParam<StepsCase> {};

TEST_P(Steps, RealTimeBecomesWholeSteps) {
  FrameSteps s;
  std::vector<int> got;
  for (double t : GetParam().frameTimes) got.push_back(s.StepsAt(t));
  EXPECT_EQ(got, GetParam().steps);
}

constexpr double kT = 1.0 / 60.0;
INSTANTIATE_TEST_SUITE_P(
    Kit, Steps,
    testing::Values(StepsCase{"60 Hz", {10, 10 + kT, 10 + 2 * kT, 10 + 3 * kT}, {1, 1, 1, 1}},
                    StepsCase{"a clock a hair fast or slow", {0, kT - 1e-5, 2 * kT + 1e-5, 3 * kT}, {1, 1, 1, 1}},
                    StepsCase{"120 Hz: every other frame steps", {0, kT / 2, kT, 1.5 * kT, 2 * kT}, {1, 0, 1, 0, 1}},
                    StepsCase{"30 Hz: two steps a frame", {0, 2 * kT, 4 * kT}, {1, 2, 2}},
                    StepsCase{"a slow frame catches up", {0, 4 * kT, 5 * kT}, {1, 4, 1}},
                    StepsCase{"the most catch-up keeps what is left over", {0, 6.5 * kT, 7 * kT}, {1, 6, 1}},
                    StepsCase{"a stall is not raced after", {0, 5.0, 5.0 + kT}, {1, FrameSteps::kMaxSteps, 1}},
                    StepsCase{"a clock going back runs nothing", {1.0, 0.5, 0.5 + kT}, {1, 0, 1}}),
    [](const testing::TestParamInfo<StepsCase>& i) { return "case" + std::to_string(i.index); });

TEST(FrameSteps, RestartRunsOneStepWhateverTheClockSays) {
  FrameSteps s;
  s.StepsAt(0);
  s.Restart();
  EXPECT_EQ(s.StepsAt(100.0), 1);
  EXPECT_EQ(s.StepsAt(100.0 + kT), 1);
}

// The routing on a world whose game says whether Back found something.
struct RouteCase {
  const char* name;
  KeyPress key;
  bool gameGoesBack;  // what the game's back handler answers
  bool debugging;
  KeyResult result;
  int backs;            // times the game was asked to go back
  std::string letters;  // what reached the developer keys
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class Route : public testing::TestWithParam<RouteCase> {};

TEST_P(Route, KeyGoesWhereEveryFrontEndSendsIt) {
  const RouteCase& c = GetParam();
  TestWorld tw;
  int backs = 0;
  tw->SetBackHandler([&] {
    ++backs;
    return c.gameGoesBack;
  });
  std::string letters;
  std::function<void(char)> debug;
  if (c.debugging) debug = [&](char k) { letters += k; };
  EXPECT_EQ(eng::frontend::RouteKey(*tw, c.key, debug), c.result);
  EXPECT_EQ(backs, c.backs);
  EXPECT_EQ(letters, c.letters);
}

constexpr KeyPress kBack{KeyPress::Key::Back};
constexpr KeyPress kHeldBack{KeyPress::Key::Back, 0, true};
constexpr KeyPress kT_{KeyPress::Key::Letter, 't'};
constexpr KeyPress kOther{KeyPress::Key::Other};
INSTANTIATE_TEST_SUITE_P(
    Kit, Route,
    testing::Values(
        RouteCase{"back closes what is on top", kBack, true, false, KeyResult::Handled, 1, ""},
        RouteCase{"back with nothing left quits", kBack, false, false, KeyResult::Quit, 1, ""},
        RouteCase{"a held back does nothing", kHeldBack, false, false, KeyResult::Ignored, 0, ""},
        RouteCase{"a letter reaches the developer keys", kT_, true, true, KeyResult::Handled, 0, "t"},
        RouteCase{"a letter without debugging", kT_, true, false, KeyResult::Ignored, 0, ""},
        RouteCase{"another key", kOther, false, true, KeyResult::Ignored, 0, ""},
        RouteCase{"a letter past z", KeyPress{KeyPress::Key::Letter, '{'}, true, true, KeyResult::Ignored, 0, ""},
        RouteCase{"a letter before a", KeyPress{KeyPress::Key::Letter, '`'}, true, true, KeyResult::Ignored, 0, ""}),
    [](const testing::TestParamInfo<RouteCase>& i) { return "case" + std::to_string(i.index); });

// Back on the game's own screens through the routing: the title and the
// board here; panels and ads on top in tests/app/back_key_test.cpp, through
// the script's `key back`, which takes the same routing.
TEST(KeyRouting, BackOnTheGamesScreens) {
  TestWorld tw;
  tw->LoadSceneNow("StartScene");
  EXPECT_EQ(eng::frontend::RouteKey(*tw, kBack, nullptr), KeyResult::Quit) << "the title quits";
  tw.BuildGame();
  EXPECT_EQ(eng::frontend::RouteKey(*tw, kBack, nullptr), KeyResult::Handled) << "the board goes to the title";
  tw.Frames(30);
  EXPECT_EQ(tw->sceneName(), "StartScene");
}

}  // namespace
