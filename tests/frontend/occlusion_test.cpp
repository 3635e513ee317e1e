// What lies beneath a painted item, found through the screen's tiles, must
// be what a scan over every item painted before it finds; and the painter's
// inline rounding must round as lround does.
#include "frontend/sdl/occlusion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frontend/sdl/rounding.h"

namespace {

using eng::sdl::Occlusion;

// One painted item as the test remembers it. The vector of these keeps paint order, which is what
// lets Expected find the topmost item by scanning from the back.
struct Item {
  SDL_Rect bounds;
  SDL_Rect core;  // empty for none
  eng::Color colour;
};

// Where the two rectangles do not overlap, SDL reports it in the return value and may leave a
// width or height of zero or below, so callers test for positive sizes instead of comparing with
// zero.
SDL_Rect Clipped(const SDL_Rect& r, const SDL_Rect& screen) {
  SDL_Rect out{0, 0, 0, 0};
  SDL_IntersectRect(&r, &screen, &out);
  return out;
}

// The plain reading: the latest item meeting r decides; r inside its core
// gives the core's colour, anywhere else it is unknown.
eng::Color Expected(const std::vector<Item>& items, const SDL_Rect& screen, eng::Color background, SDL_Rect r) {
  r = Clipped(r, screen);
  if (r.w <= 0 || r.h <= 0) return {0, 0, 0, 0};
  // The unsigned index is tested before it is lowered, so an empty list skips the loop and index 0
  // is still visited.
  for (std::size_t i = items.size(); i-- > 0;) {
    const SDL_Rect b = Clipped(items[i].bounds, screen);
    if (!SDL_HasIntersection(&b, &r)) continue;
    const SDL_Rect c = Clipped(items[i].core, screen);
    SDL_Rect both;
    // r lies inside the core only if cutting r by the core leaves r unchanged. A core over columns
    // 10 to 50 and a query over 40 to 60 meet in 40 to 50, which is not r, so the colour is
    // unknown.
    if (c.w > 0 && SDL_IntersectRect(&c, &r, &both) && SDL_RectEquals(&both, &r)) return items[i].colour;
    return {0, 0, 0, 0};
  }
  return background;
}

struct ScreenArea {
  const char* name;
  SDL_Rect rect;
};

void PrintTo(const ScreenArea& s, std::ostream* os) { *os << s.name; }

class OcclusionTiles : public ::testing::TestWithParam<ScreenArea> {};

// Random boxes of every size (specks, cells, cards, wider than the screen,
// partly off it) and random queries, against the plain reading.
TEST_P(OcclusionTiles, BeneathIsTheLatestItemMet) {
  const SDL_Rect screen = GetParam().rect;
  const eng::Color background{20, 24, 38, 255};
  // The fixed seed gives the same boxes and queries on every run, so the item and query named by a
  // failure can be reproduced.
  std::mt19937 rng(5);
  auto box = [&](int maxSide) {
    std::uniform_int_distribution<int> side(1, maxSide);
    std::uniform_int_distribution<int> x(screen.x - 200, screen.x + screen.w + 50);
    std::uniform_int_distribution<int> y(screen.y - 200, screen.y + screen.h + 50);
    return SDL_Rect{x(rng), y(rng), side(rng), side(rng)};
  };
  // One object serves all three passes, so Start has to drop whatever the pass before it marked.
  Occlusion occ;
  for (int pass = 0; pass < 3; ++pass) {
    occ.Start(screen, background);
    std::vector<Item> items;
    for (int k = 0; k < 400; ++k) {
      const int sizes[] = {3, 70, 140, 700, 3000};
      const SDL_Rect b = box(sizes[k % 5]);
      Item it{b, {0, 0, 0, 0}, {static_cast<Uint8>(k), 1, 2, 255}};
      // Two items in three get a core, inset by about an eighth on each side. Integer division
      // keeps it non-empty: a width of 70 gives 53 starting 8 in, and a width of 3 keeps all 3.
      if (k % 3 != 0) it.core = SDL_Rect{b.x + b.w / 8, b.y + b.h / 8, b.w - b.w / 4, b.h - b.h / 4};
      const bool hasCore = it.core.w > 0 && it.core.h > 0;
      occ.Mark(b.x, b.y, static_cast<long>(b.x) + b.w, static_cast<long>(b.y) + b.h, hasCore ? &it.core : nullptr,
               hasCore ? 1 : 0, it.colour);
      if (!hasCore) it.core = {0, 0, 0, 0};
      const SDL_Rect cut = Clipped(b, screen);
      // A query is clipped to the screen before the scan, so an item wholly off the screen could
      // never be met and is not recorded.
      if (cut.w > 0 && cut.h > 0) items.push_back(it);
      for (int q = 0; q < 6; ++q) {
        const SDL_Rect r = box(q % 2 == 0 ? 40 : 400);
        const eng::Color got = occ.Beneath(r.x, r.y, static_cast<long>(r.x) + r.w, static_cast<long>(r.y) + r.h);
        const eng::Color want = Expected(items, screen, background, r);
        ASSERT_EQ(got, want) << "pass " << pass << ", after item " << k << ", query " << r.x << "," << r.y << " " << r.w
                             << "x" << r.h;
      }
    }
    // Forget drops the marks but keeps the background: the same corner that items may have covered
    // must read as plain background again.
    occ.Forget();
    EXPECT_EQ(occ.Beneath(screen.x, screen.y, screen.x + 10, screen.y + 10), background);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, OcclusionTiles,
                         ::testing::Values(ScreenArea{"phone", {0, 0, 1080, 2340}},
                                           ScreenArea{"letterboxed, odd size", {37, 11, 1001, 1777}},
                                           ScreenArea{"smaller than a tile", {5, 5, 40, 30}}),
                         [](const ::testing::TestParamInfo<ScreenArea>& i) {
                           // Test names may hold only letters, digits and underscores, so
                           // "letterboxed, odd size" becomes "letterboxed__odd_size".
                           std::string n = i.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(RoundToLong, RoundsAsLround) {
  // 0.49999997f is the largest float below a half: adding 0.5 to it in float gives 1, though it
  // must round to 0. 8388607.5f is the largest float with a fraction, and beyond it each value is
  // already whole.
  const float cases[] = {0.0f,        -0.0f,   0.5f,        -0.5f,        1.5f,
                         2.5f,        -2.5f,   0.49999997f, -0.49999997f, std::nextafter(0.5f, 1.0f),
                         1e-30f,      -1e-30f, 8388607.5f,  -8388607.5f,  8388608.0f,
                         -8388609.0f, 1e12f,   -1e12f,      1234.4999f,   1234.5f,
                         -1234.5f};
  for (float x : cases) EXPECT_EQ(eng::sdl::RoundToLong(x), std::lround(x)) << x;
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> wide(-70000.0f, 70000.0f);
  for (int k = 0; k < 200000; ++k) {
    // Odd k takes any value; even k builds an exact tie, since k % 4 - 1 is then -1 or 1 and moves
    // a whole number by half. Ties must go away from zero.
    const float x = k % 2 ? wide(rng) : std::round(wide(rng)) + 0.5f * static_cast<float>(k % 4 - 1);
    ASSERT_EQ(eng::sdl::RoundToLong(x), std::lround(x)) << x;
  }
}

}  // namespace
