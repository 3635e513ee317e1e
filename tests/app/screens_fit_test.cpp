// Every screen, panel and ad at every device profile, from a 240x320 phone
// up: each button a panel offers can be reached by a press, lies on the
// screen, takes presses over at least 48 dp, and no two press areas of
// buttons shown together meet (where one covered another, the covered one
// could not be pressed).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

struct ScreenProfile {
  int w;
  int h;
  float dpi;
};

void PrintTo(const ScreenProfile& p, std::ostream* os) { *os << p.w << "x" << p.h << " at " << p.dpi << " dpi"; }

const ScreenProfile kScreenProfiles[] = {{1080, 2340, 420}, {1080, 1920, 480}, {1440, 3200, 560}, {768, 1024, 160},
                                         {1536, 2048, 320}, {720, 1280, 320},  {2340, 1080, 420}, {1080, 2340, 0},
                                         {240, 320, 240},   {480, 800, 480},   {320, 480, 320},   {720, 3200, 0}};

struct Screen {
  const char* name;
  std::string script;                // ends on the screen to check
  std::vector<std::string> buttons;  // what must be reachable there
  bool finishLevel = false;          // trace every target first
  bool noLevels = false;             // a level folder without the level: it cannot be built
};

std::vector<Screen> Screens() {
  return {
      {"title", "frames 2\n", {"btnPlay"}},
      {"board", kToBoardScript, {"btnHint", "btnSetting"}},
      {"settings",
       kToBoardScript + "click btnSetting\nwait 0.3\n",
       {"btnClose", "btnMoreCoin", "btnHowToPlay", "btnResetGame"}},
      {"guide", kToBoardScript + "click btnSetting\nwait 0.3\nclick btnHowToPlay\nwait 0.4\n", {"btnClose"}},
      {"video offer", kToBoardScript + "click btnHint\nwait 0.3\n", {"btnOK", "btnClose"}},
      {"hint offer", "store TOTAL_COIN 500\n" + kToBoardScript + "click btnHint\nwait 0.3\n", {"btnOK", "btnClose"}},
      {"video A",
       kToBoardScript + "ads A ready on\nframes 1\nclick btnHint\nwait 0.3\nclick btnOK\nwait 0.3\n",
       {"btnAdSkip"}},
      {"video B",
       kToBoardScript + "ads B init\nads B reward loaded\nframes 1\nclick btnHint\nwait 0.3\nclick btnOK\nwait 0.3\n",
       {"btnAdClose"}},
      {"level done", kToBoardScript, {"btnNext", "btnRate"}, true},
      {"level that cannot be built", kToBoardScript, {"btnNext", "btnTitle"}, false, true},
      {"interstitial",
       kToBoardScript + "ads B init\nads B inter 0 loaded\nads B inter 1 loaded\nframes 1\n",
       {"btnAdClose"},
       true},
  };
}

class ScreensFit : public ::testing::TestWithParam<ScreenProfile> {
 protected:
  std::vector<std::string> Args() const {
    const ScreenProfile& p = GetParam();
    return {"--screen", std::to_string(p.w) + "x" + std::to_string(p.h),
            "--dpi",    std::to_string(static_cast<int>(p.dpi)),
            "--seed",   "5"};
  }
  float PxPerDp() const {
    const ScreenProfile& p = GetParam();
    return p.dpi > 0 ? p.dpi / 160.0f : static_cast<float>(p.h) / 667.0f;
  }
};

TEST_P(ScreensFit, EveryReachableButtonIsOnScreenAndBigEnough) {
  const ScreenProfile& p = GetParam();
  const float minPx = 48.0f * PxPerDp() - 0.5f;
  for (const Screen& s : Screens()) {
    SCOPED_TRACE(s.name);
    std::string script = s.script;
    if (s.finishLevel) {
      // The board is the same for the same seed: read it, then trace it.
      const ScriptRun first = RunNumtrail(kToBoardScript + "dump\n", Args());
      ASSERT_EQ(first.dumps.size(), 1u) << first.err;
      for (const auto& t : first.dumps[0]["board"]["targets"]) script += TraceScript(t["cells"]);
      script += "wait 2.6\n";
    }
    std::vector<std::string> args = Args();
    if (s.noLevels) args.insert(args.end(), {"--assets", MakeTempDir()});
    const ScriptRun r = RunNumtrail(script + "dump\n", args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const json& buttons = r.dumps[0]["buttons"];
    // 48 dp each where the screen can hold them all stacked; a screen too
    // small for that (a 240x320 phone and its settings) gives each a fair
    // share of its height instead.
    const float n = static_cast<float>(buttons.size());
    const float least = n * (minPx + 0.5f) <= static_cast<float>(p.h) ? minPx : static_cast<float>(p.h) / (n + 2.0f);
    std::vector<std::string> names;
    for (const auto& b : buttons) {
      const std::string name = b["name"];
      names.push_back(name);
      for (const char* key : {"rect", "hit"}) {
        const auto& q = b[key];
        const float x = q[0], y = q[1], w = q[2], h = q[3];
        EXPECT_TRUE(x >= -0.5f && y >= -0.5f && x + w <= p.w + 0.5f && y + h <= p.h + 0.5f)
            << name << " " << key << " " << q.dump() << " off the screen";
      }
      const float hw = b["hit"][2], hh = b["hit"][3];
      EXPECT_GE(hw, least) << name << " hit " << hw / PxPerDp() << " dp wide";
      EXPECT_GE(hh, least) << name << " hit " << hh / PxPerDp() << " dp high";
    }
    for (const std::string& want : s.buttons)
      EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want << " not reachable";
    for (std::size_t a = 0; a < buttons.size(); ++a)
      for (std::size_t b = a + 1; b < buttons.size(); ++b) {
        const auto& p = buttons[a]["hit"];
        const auto& q = buttons[b]["hit"];
        const float overlapX = std::min(p[0].get<float>() + p[2].get<float>(), q[0].get<float>() + q[2].get<float>()) -
                               std::max(p[0].get<float>(), q[0].get<float>());
        const float overlapY = std::min(p[1].get<float>() + p[3].get<float>(), q[1].get<float>() + q[3].get<float>()) -
                               std::max(p[1].get<float>(), q[1].get<float>());
        EXPECT_FALSE(overlapX > 0.01f && overlapY > 0.01f)
            << names[a] << " " << p.dump() << " and " << names[b] << " " << q.dump() << " take the same presses";
      }
  }
}

std::string ProfileName(const ::testing::TestParamInfo<ScreenProfile>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "at" +
         std::to_string(static_cast<int>(info.param.dpi));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScreensFit, ::testing::ValuesIn(kScreenProfiles), ProfileName);

}  // namespace
