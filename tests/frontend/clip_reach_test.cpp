// The items a repaint of one part of the screen goes through: those that
// draw on the part, and before each of them every item that meets it, found
// through the screen's tiles as a scan over every pair of items finds them.
#include "frontend/sdl/clip_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using eng::sdl::ClipReach;

// Neither side is a multiple of 64 (700 = 10 * 64 + 60, 500 = 7 * 64 + 52), so the last column and
// row of 64-pixel tiles are cut short.
const SDL_Rect kScreen{0, 0, 700, 500};

// Rects that do not meet give a width or height of zero or less, which callers must test for;
// SDL_HasIntersection counts such a rect as meeting nothing.
SDL_Rect Cut(const SDL_Rect& r, const SDL_Rect& screen) {
  SDL_Rect out{0, 0, 0, 0};
  SDL_IntersectRect(&r, &screen, &out);
  return out;
}

// The plain reading, back to front over every pair.
std::vector<int> Expected(const std::vector<SDL_Rect>& bounds, std::size_t first, const std::vector<std::size_t>& skip,
                          const SDL_Rect& clip) {
  const SDL_Rect part = Cut(clip, kScreen);
  std::vector<int> in(bounds.size(), 0);
  // Kept apart from in: it marks only items that touch the part themselves. Skipped and empty
  // items and those below first stay 0, so they pull in nothing beneath them.
  std::vector<int> draws(bounds.size(), 0);
  // Runs from the last item down, because draws[j] of every later item must be settled before an
  // earlier one asks for it. The test comes before the decrement, so the unsigned k cannot wrap
  // when first is 0.
  for (std::size_t k = bounds.size(); k-- > first;) {
    if (std::find(skip.begin(), skip.end(), k) != skip.end()) continue;
    const SDL_Rect b = Cut(bounds[k], kScreen);
    if (b.w <= 0 || b.h <= 0) continue;
    draws[k] = SDL_HasIntersection(&b, &part) ? 1 : 0;
    in[k] = draws[k];
    for (std::size_t j = k + 1; j < bounds.size() && !in[k]; ++j) {
      const SDL_Rect o = Cut(bounds[j], kScreen);
      // Asks draws[j], not in[j], so the pull goes one level deep. In the third case item 1 is in
      // because it meets item 2, yet item 0, which meets only item 1, stays out.
      if (draws[j] && SDL_HasIntersection(&b, &o)) in[k] = 1;
    }
  }
  return in;
}

std::vector<int> Found(ClipReach& reach, const std::vector<SDL_Rect>& bounds, std::size_t first,
                       const std::vector<std::size_t>& skip, const SDL_Rect& clip) {
  reach.Find(bounds, first, skip, clip, kScreen);
  std::vector<int> in(bounds.size(), 0);
  for (std::size_t k : reach.items()) in[k] = 1;
  // The flags lose the order of the items, so it is checked here: ascending indices, which is back
  // to front.
  EXPECT_TRUE(std::is_sorted(reach.items().begin(), reach.items().end()));
  return in;
}

struct Case {
  const char* name;
  std::vector<SDL_Rect> bounds;
  SDL_Rect clip;
  std::vector<int> in;
  // These two come last with defaults, so that a row of the table can leave them out.
  std::size_t first = 0;
  std::vector<std::size_t> skip = {};
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Boxes are x, y, width, height, the far edge not included. In the first case item 2 covers 100 to
// 179 and so the part at 150; item 0 starts at 170, misses the part but meets item 2, and is in.
const std::vector<Case> kCases = {
    {"beneath what draws there, though not on the part",
     {{170, 170, 50, 50}, {400, 0, 50, 50}, {100, 100, 80, 80}},
     {150, 150, 10, 10},
     {1, 0, 1}},
    {"meets what draws there only after it: left out",
     {{100, 100, 80, 80}, {170, 100, 80, 80}},
     {100, 100, 20, 20},
     {1, 0}},
    {"meets only an item that does not draw there: left out",
     {{300, 100, 40, 40}, {200, 100, 120, 40}, {100, 100, 120, 40}},
     {100, 100, 20, 20},
     {0, 1, 1}},
    {"meets it past a tile edge, in its last column", {{128, 0, 20, 20}, {0, 0, 129, 20}}, {0, 0, 10, 10}, {1, 1}},
    {"meets it on the screen's edge", {{690, 100, 40, 40}, {600, 100, 120, 40}}, {600, 100, 10, 10}, {1, 1}},
    {"meets it only off the screen: left out", {{700, 100, 40, 40}, {600, 100, 140, 40}}, {600, 100, 10, 10}, {0, 1}},
    {"hidden by a cover, or folded in: left out",
     {{0, 0, 700, 500}, {100, 100, 80, 80}, {0, 0, 700, 500}, {120, 120, 20, 20}},
     {120, 120, 5, 5},
     {0, 1, 0, 1},
     1,
     {2}},
    {"an empty box draws nothing", {{100, 100, 0, 0}, {100, 100, 50, 50}}, {90, 90, 30, 30}, {0, 1}},
};

class ClipReachCase : public testing::TestWithParam<Case> {};

TEST_P(ClipReachCase, FindsWhatThePartNeeds) {
  const Case& c = GetParam();
  ClipReach reach;
  EXPECT_EQ(Found(reach, c.bounds, c.first, c.skip, c.clip), c.in) << c.name;
  // Holds the plain reading to the same table, since the random test below relies on it as the
  // measure.
  EXPECT_EQ(Expected(c.bounds, c.first, c.skip, c.clip), c.in) << c.name << " (the plain reading)";
}

INSTANTIATE_TEST_SUITE_P(Painter, ClipReachCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return "case" + std::to_string(i.index); });

// Boards of random boxes, many on the tiles' edges, some off the screen,
// with random parts: the tiles find what the scan over every pair finds.
TEST(ClipReach, FindsWhatAScanOverEveryPairFinds) {
  std::mt19937 rng(7);
  auto edgy = [&](int span) {
    // Near a multiple of 64 half the time.
    if (rng() % 2) return static_cast<int>(rng() % static_cast<unsigned>(span));
    // For a span of 700 this picks a multiple from 0 to 640 and shifts it by -2 to 2, giving -2 to
    // 642.
    return static_cast<int>(64 * (rng() % static_cast<unsigned>(span / 64 + 1))) - 2 + static_cast<int>(rng() % 5);
  };
  // Anything left over from an earlier round would show up as a wrong item in a later one.
  ClipReach reach;  // reused, as a painter does
  for (int round = 0; round < 300; ++round) {
    std::vector<SDL_Rect> bounds;
    const int n = 1 + static_cast<int>(rng() % 60);
    for (int k = 0; k < n; ++k) {
      const int w = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 400 : 90));
      const int h = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 300 : 90));
      // Taking 40 off lets boxes start left of or above the screen; x runs from -42 to 739, so
      // some also lie wholly past the right edge.
      bounds.push_back(SDL_Rect{edgy(780) - 40, edgy(580) - 40, w, h});
    }
    const SDL_Rect clip{edgy(700), edgy(500), 1 + static_cast<int>(rng() % 150), 1 + static_cast<int>(rng() % 150)};
    // In about a third of the rounds the items below a random index are left out; it is below n,
    // so at least the last item stays in range.
    const std::size_t first = rng() % 3 == 0 ? rng() % static_cast<unsigned>(n) : 0;
    std::vector<std::size_t> skip;
    for (int k = 0; k < n; ++k)
      if (rng() % 10 == 0) skip.push_back(static_cast<std::size_t>(k));
    ASSERT_EQ(Found(reach, bounds, first, skip, clip), Expected(bounds, first, skip, clip)) << "round " << round;
  }
}

}  // namespace
