// Where an item can leave pixels: a partial repaint paints again only the
// boxes of what changed, so every pixel an item changes must lie inside the
// box the painter gives for it, for every kind of item, alignment and view.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/painter.h"
#include "tests/frontend/draw_fixture.h"

namespace painter_bounds_test {

using eng::Color;

// Both the fixture's background and the view's clear colour, so a pixel of any other colour,
// inside the screen or in the margin around it, must come from the item.
const Color kClear{18, 24, 38, 255};
const Color kInk{250, 220, 90, 255};

struct BoundsCase {
  const char* name;
  std::function<void(DrawFixture&)> add;  // adds the one item
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoundsCase; failures then show the name instead of raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

struct ViewCase {
  const char* name;
  float scale, offsetX, offsetY;
};

// The second view puts edges on fractions of a pixel: the first case's left edge, 50.3 - 15.7 =
// 34.6, lands at 7.3 + 1.5 * 34.6 = 59.2.
const ViewCase kViews[] = {{"at 1:1", 1.0f, 0.0f, 0.0f}, {"scaled, off whole pixels", 1.5f, 7.3f, 4.6f}};

class PainterBounds : public testing::TestWithParam<BoundsCase> {};

// Draws the item alone in each view, then compares every picture pixel with the box the same
// painter reports for that item.
TEST_P(PainterBounds, EveryPixelTheItemChangesLiesInItsBox) {
  const BoundsCase& c = GetParam();
  eng::Log log;
  log.SetEcho(false);
  eng::sdl::Offscreen off(log, DrawFixture::Regular(), DrawFixture::Bold());
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(std::string(c.name) + ", " + v.name);
    DrawFixture f(200, 160, kClear);
    c.add(f);
    // Bounds is asked about items[0] only, so ink from a second item would be wrongly held against
    // the first one's box.
    ASSERT_EQ(f.list.items.size(), 1u);
    // The extra 20 pixels leave room for the offset: at 1.5 the picture is 320x260, while the
    // screen ends at 307.3 and 246.6.
    const eng::sdl::Offscreen::View view{static_cast<int>(200 * v.scale) + 20,
                                         static_cast<int>(160 * v.scale) + 20,
                                         v.scale,
                                         v.offsetX,
                                         v.offsetY,
                                         kClear};
    eng::sdl::Image img;
    std::string error;
    ASSERT_TRUE(off.DrawView(f.list, view, img, error)) << error;
    // Scale and offsets must equal those just drawn with, since the box is compared directly with
    // picture coordinates.
    const SDL_Rect box = off.painter().Bounds(f.list.items[0], v.scale, v.offsetX, v.offsetY, f.list.screenH);
    long inked = 0, outside = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const Color p = img.At(x, y);
        // An exact comparison, so even a faint soft-edge pixel that differs by one step in one
        // channel counts as changed.
        if (p.r == kClear.r && p.g == kClear.g && p.b == kClear.b) continue;
        ++inked;
        // The box is half-open: x = 10 with w = 5 covers columns 10 to 14.
        if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) continue;
        if (outside++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    // Without this, an item that drew nothing would pass the outside check.
    EXPECT_GT(inked, 20) << "the item draws nothing to check";
    EXPECT_EQ(outside, 0) << "first at (" << firstX << ", " << firstY << "), box " << box.x << "," << box.y << " "
                          << box.w << "x" << box.h;
  }
}

// Test names allow no spaces or punctuation, so the suffix is the index, such as case0.
INSTANTIATE_TEST_SUITE_P(
    Painter, PainterBounds,
    testing::Values(
        BoundsCase{"a box off whole pixels", [](DrawFixture& f) { f.Rect(50.3f, 60.7f, 31.4f, 20.2f, kInk); }},
        BoundsCase{"an outlined rounded box",
                   [](DrawFixture& f) {
                     eng::DrawItem& d = f.Rect(90.5f, 80.25f, 60.0f, 40.0f, kInk, 9.0f);
                     d.color2 = {255, 255, 255, 255};
                     d.outlineWidth = 3.0f;
                   }},
        BoundsCase{"an ellipse", [](DrawFixture& f) { f.Ellipse(120.6f, 70.1f, 45.0f, 33.0f, kInk); }},
        BoundsCase{"a thick line with round caps",
                   [](DrawFixture& f) {
                     f.Line({20.5f, 30.2f}, {150.7f, 110.4f}, 14.0f, 8.0f, kInk, kInk);
                   }},
        BoundsCase{"a line with square caps",
                   [](DrawFixture& f) {
                     f.Line({30.2f, 120.6f}, {170.1f, 40.3f}, 9.0f, 9.0f, kInk, kInk, false);
                   }},
        BoundsCase{"a text, left", [](DrawFixture& f) { f.Text(40.3f, 80.6f, "Wj7 Qy", 24, kInk, eng::Align::Left); }},
        BoundsCase{"a text, centred",
                   [](DrawFixture& f) { f.Text(100.3f, 80.6f, "Wj7 Qy", 24, kInk, eng::Align::Center); }},
        BoundsCase{"a text, right",
                   [](DrawFixture& f) { f.Text(180.3f, 80.6f, "Wj7 Qy", 24, kInk, eng::Align::Right); }},
        BoundsCase{"a bold text, right",
                   [](DrawFixture& f) { f.Text(170.7f, 50.2f, "12,345", 30, kInk, eng::Align::Right, true); }},
        BoundsCase{
            "a wrapped text of three lines",
            [](DrawFixture& f) { f.Text(100.4f, 90.3f, "1234 5678 9012", 20, kInk, eng::Align::Center, false, 60); }}),
    [](const testing::TestParamInfo<BoundsCase>& i) { return "case" + std::to_string(i.index); });

}  // namespace painter_bounds_test
