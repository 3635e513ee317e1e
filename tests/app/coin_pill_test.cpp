// The balance on the hint pill fits between the coin and the "HINT" label at
// every balance a store can hold, at every screen shape: its ink stays inside
// the pill and clear of the label's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/sdl/offscreen.h"
#include "tests/support/run_script.h"
#include "ui/coin_balance.h"

namespace {

struct Profile {
  const char* screen;
  const char* dpi;
};
const Profile kProfiles[] = {{"1080x2340", "420"}, {"768x1024", "160"}, {"2340x1080", "420"}};
// 9999 and 10000 lie on either side of the switch to short text, and the last is the largest
// 32-bit int.
const int kBalances[] = {0, 9999, 10000, 123456, 2147483647};

bool White(eng::Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
// Gold needs blue under 110 and white needs it over 200, so no pixel counts as both.
bool Gold(eng::Color c) { return c.r > 220 && c.g > 150 && c.g < 215 && c.b < 110; }

TEST(CoinPill, BalanceFitsBetweenCoinAndLabel) {
  for (const Profile& p : kProfiles) {
    // Pictures are named by balance alone, so each profile gets a folder of its own.
    const std::string dir = MakeTempDir();
    std::string script;
    for (int coins : kBalances)
      script += "store TOTAL_COIN " + std::to_string(coins) + "\nframes 2\nclick btnPlay\nwait 0.5\ndump\nshot " + dir +
                "/" + std::to_string(coins) + ".png\nscene StartScene\n";
    const ScriptRun r = RunNumtrail(script, {"--seed", "1", "--screen", p.screen, "--dpi", p.dpi});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), std::size(kBalances));
    for (std::size_t k = 0; k < std::size(kBalances); ++k) {
      SCOPED_TRACE(std::string(p.screen) + " at " + std::to_string(kBalances[k]) + " coins");
      std::string error;
      const auto img = eng::sdl::ReadImage(dir + "/" + std::to_string(kBalances[k]) + ".png", error);
      ASSERT_TRUE(img) << error;
      nlohmann::json rect;
      for (const auto& b : r.dumps[k]["buttons"])
        if (b["name"] == "btnHint") rect = b["rect"];
      ASSERT_FALSE(rect.is_null());
      const int x0 = static_cast<int>(rect[0].get<float>());
      const int w = static_cast<int>(rect[2].get<float>());
      const int h = static_cast<int>(rect[3].get<float>());
      // The rect's y counts up from the bottom, image rows down from the top: height 2340, y 100
      // and h 80 put the pill's first row at 2160.
      const int top = img->height - static_cast<int>(rect[1].get<float>()) - h;
      // The text's ink, and the label's in the right half of the pill; the
      // rows just outside the pill must hold neither.
      int textMin = 1 << 30, textMax = -1, labelMin = 1 << 30, outside = 0;
      for (int y = top - 2; y < top + h + 2; ++y)
        for (int x = std::max(0, x0 - 6); x < std::min(img->width, x0 + w + 6); ++x) {
          const eng::Color c = img->At(x, y);
          const bool inPill = x >= x0 && x < x0 + w && y >= top && y < top + h;
          if (White(c)) {
            if (!inPill) ++outside;
            textMin = std::min(textMin, x);
            textMax = std::max(textMax, x);
          }
          // Only the right half is searched, so that gold on the coin's side is not taken for the
          // label.
          if (Gold(c) && x > x0 + w / 2) labelMin = std::min(labelMin, x);
        }
      ASSERT_GE(textMax, 0) << "no balance drawn";
      EXPECT_EQ(outside, 0) << "the balance leaves the pill";
      // Two clear columns are asked for: text ending at 100 passes with a label from 103, not from
      // 102.
      EXPECT_LT(textMax + 2, labelMin) << "the balance runs into the label";
      // The coin is taken to reach half the pill's height in from the left: with x0 40 and h 60,
      // white may start at 71.
      EXPECT_GT(textMin, x0 + h / 2) << "the balance runs over the coin";
    }
    std::filesystem::remove_all(dir);
  }
}

// Digits are cut, not rounded: 12399 is 12.399 thousand and reads 12.3K, and 999999 stays 999K,
// not 1M. Three whole digits leave no decimal, a zero decimal is dropped, and a minus sign is
// kept.
TEST(CoinPill, LargeBalancesReadShortAndNeverOverstate) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},         {9999, "9999"},  {10000, "10K"},    {12399, "12.3K"},     {99999, "99.9K"}, {123456, "123K"},
      {999999, "999K"}, {1000000, "1M"}, {2100000, "2.1M"}, {2147483647, "2.1B"}, {-5, "-5"},       {-20000, "-20K"}};
  for (const auto& [coins, text] : cases) EXPECT_EQ(CoinBalance::Compact(coins), text) << coins;
}

}  // namespace
