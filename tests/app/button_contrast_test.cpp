// Button labels must read: on every screen the ink of each button stands
// out from its face by at least 4.5:1, measured on the rendered pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/sdl/offscreen.h"
#include "tests/support/contrast.h"
#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

// The face of a button is its commonest colour; its label is the pixel that
// stands out from the face the most.
double LabelContrast(const eng::sdl::Image& img, const json& rect) {
  // The rect is x, y, width and height in image pixels, with y the lower edge counted up from the
  // bottom.
  const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  // The inner part: rounded ends and outlines stay out.
  const int x0 = std::max(0, static_cast<int>(x + w * 0.1f));
  const int x1 = std::min(img.width - 1, static_cast<int>(x + w * 0.9f));
  // Rows count down from the top, so the button's upper edge gives the first row. With height
  // 1000, y 100 and h 100 the button spans rows 800 to 900, and 815 to 885 are read.
  const int r0 = std::max(0, static_cast<int>(img.height - (y + h * 0.85f)));
  const int r1 = std::min(img.height - 1, static_cast<int>(img.height - (y + h * 0.15f)));
  std::map<std::tuple<int, int, int>, int> counts;
  for (int r = r0; r <= r1; ++r)
    for (int c = x0; c <= x1; ++c) {
      const eng::Color p = img.At(c, r);
      ++counts[{p.r, p.g, p.b}];
    }
  // A rect off the image can leave the ranges empty. Zero then fails the caller's 4.5 bound, and
  // max_element is not asked to pick from an empty map, whose end must not be dereferenced.
  if (counts.empty()) return 0.0;
  const auto face = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                    })->first;
  const eng::Color fc{static_cast<std::uint8_t>(std::get<0>(face)), static_cast<std::uint8_t>(std::get<1>(face)),
                      static_cast<std::uint8_t>(std::get<2>(face)), 255};
  // One is the ratio of a colour to itself, so a button of a single flat colour fails too.
  double best = 1.0;
  for (const auto& [p, n] : counts) {
    const eng::Color pc{static_cast<std::uint8_t>(std::get<0>(p)), static_cast<std::uint8_t>(std::get<1>(p)),
                        static_cast<std::uint8_t>(std::get<2>(p)), 255};
    // Counts no longer matter here: a single pixel of a colour is enough to set the result.
    best = std::max(best, Contrast(fc, pc));
  }
  return best;
}

TEST(ButtonContrast, EveryLabelReadsOnItsFace) {
  const std::string dir = MakeTempDir();
  struct Screen {
    const char* name;
    std::string script;
    std::string after = "";  // leaves the screen
  };
  const std::vector<Screen> screens = {
      {"title", "frames 2\n"},
      {"board", kToBoardScript},
      {"settings", kToBoardScript + "click btnSetting\nwait 0.3\n"},
      {"guide", kToBoardScript + "click btnSetting\nwait 0.3\nclick btnHowToPlay\nwait 0.4\n"},
      {"hint offer", "store TOTAL_COIN 500\n" + kToBoardScript + "click btnHint\nwait 0.3\n"},
      {"video A",
       "store TOTAL_COIN 0\n" + kToBoardScript +
           "ads A ready on\nframes 1\nclick btnHint\nwait 0.3\nclick btnOK\nwait 0.3\n",
       "ads A finish skipped\n"},
  };
  std::string script;
  // All screens share one run: each ends by going back to StartScene, where the next script
  // begins. Dump k and the picture numbered k are taken together, so the index pairs them below.
  for (std::size_t k = 0; k < screens.size(); ++k) {
    const std::string png = dir + "/s" + std::to_string(k) + ".png";
    script += screens[k].script + "dump\nshot " + png + "\n" + screens[k].after + "scene StartScene\n";
  }
  const ScriptRun r = RunNumtrail(script, {"--seed", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), screens.size());
  for (std::size_t k = 0; k < screens.size(); ++k) {
    SCOPED_TRACE(screens[k].name);
    std::string error;
    const auto img = eng::sdl::ReadImage(dir + "/s" + std::to_string(k) + ".png", error);
    ASSERT_TRUE(img) << error;
    // With no buttons the loop below would check nothing and pass.
    ASSERT_FALSE(r.dumps[k]["buttons"].empty());
    for (const auto& b : r.dumps[k]["buttons"]) EXPECT_GE(LabelContrast(*img, b["rect"]), 4.5) << b["name"];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
