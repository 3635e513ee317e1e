// What the painter draws, read back from offscreen frames: shapes where the
// list puts them (y up), strokes, blending and order, and text.
#include "frontend/sdl/painter.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/frontend/draw_fixture.h"
#include "tests/support/colors.h"

namespace {

using eng::Color;
using eng::sdl::Image;
using eng::sdl::Offscreen;

// The pixel that covers screen point (x, y) with y up.
Color At(const Image& img, float x, float yUp) {
  return img.At(static_cast<int>(x), static_cast<int>(img.height - yUp));
}

class PainterTest : public ::testing::Test {
 protected:
  PainterTest() { log.SetEcho(false); }
  Image Draw(const DrawFixture& f) {
    Image img;
    std::string error;
    EXPECT_TRUE(off.Draw(f.list, img, error)) << error;
    return img;
  }
  eng::Log log;
  Offscreen off{log, DrawFixture::Regular(), DrawFixture::Bold()};
};

struct Probe {
  float x, y;  // screen point, y up
  Color expect;
};
struct ShapeCase {
  const char* name;
  std::function<void(DrawFixture&)> draw;
  std::vector<Probe> probes;
};

TEST_F(PainterTest, ShapesLandWhereTheListPutsThem) {
  const std::vector<ShapeCase> cases = {
      {"a rect near the bottom is drawn at the bottom (y up)",
       [](DrawFixture& f) { f.Rect(50, 15, 40, 20, kRed); },
       {{50, 15, kRed}, {32, 7, kRed}, {68, 23, kRed}, {50, 185, kBlack}, {50, 30, kBlack}, {20, 15, kBlack}}},
      {"sharp corners are filled",
       [](DrawFixture& f) { f.Rect(50, 100, 80, 80, kRed); },
       {{12, 62, kRed}, {88, 138, kRed}, {50, 100, kRed}, {8, 100, kBlack}}},
      {"rounded corners are cut, edges kept",
       [](DrawFixture& f) { f.Rect(50, 100, 80, 80, kRed, 30); },
       {{12, 62, kBlack}, {88, 138, kBlack}, {12, 100, kRed}, {50, 138, kRed}, {50, 100, kRed}}},
      {"an ellipse fills its middle, not its box corners",
       [](DrawFixture& f) { f.Ellipse(50, 100, 80, 40, kRed); },
       {{50, 100, kRed}, {13, 100, kRed}, {50, 118, kRed}, {14, 118, kBlack}, {86, 82, kBlack}, {50, 123, kBlack}}},
      {"an outline lies inside the box, the fill within it",
       [](DrawFixture& f) {
         auto& d = f.Rect(50, 100, 60, 60, kRed);
         d.color2 = kWhite;
         d.outlineWidth = 6;
       },
       {{22, 100, kWhite}, {50, 127, kWhite}, {50, 100, kRed}, {30, 100, kRed}, {17, 100, kBlack}}},
      {"a transparent fill shows only the outline",
       [](DrawFixture& f) {
         auto& d = f.Ellipse(50, 100, 60, 60, Color{0, 0, 0, 0});
         d.color2 = kWhite;
         d.outlineWidth = 4;
       },
       {{22, 100, kWhite}, {50, 100, kBlack}, {50, 128, kWhite}}},
      {"the later item covers the earlier",
       [](DrawFixture& f) {
         f.Rect(50, 100, 40, 40, kRed);
         f.Rect(60, 100, 40, 40, kBlue);
       },
       {{35, 100, kRed}, {55, 100, kBlue}, {75, 100, kBlue}}},
      {"alpha blends over what is beneath",
       [](DrawFixture& f) {
         f.Rect(50, 100, 60, 60, kRed);
         f.Rect(50, 100, 20, 20, Color{0, 0, 255, 128});
       },
       {{50, 100, Color{127, 0, 128, 255}}, {30, 100, kRed}}},
      {"invisible items draw nothing",
       [](DrawFixture& f) {
         f.Rect(50, 100, 60, 60, Color{255, 0, 0, 0});
         f.Rect(50, 100, 0, 60, kRed);
       },
       {{50, 100, kBlack}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFixture f(100, 200);
    c.draw(f);
    const Image img = Draw(f);
    ASSERT_EQ(img.width, 100);
    ASSERT_EQ(img.height, 200);
    for (const Probe& p : c.probes) {
      const Color got = At(img, p.x, p.y);
      EXPECT_TRUE(Near(got, p.expect, 8))
          << "at (" << p.x << ", " << p.y << "): got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
  }
}

TEST_F(PainterTest, TranslucentFillsAreEvenWithoutSeams) {
  // Wide panels and cards: every pixel inside must be blended exactly once,
  // whatever the triangles inside look like.
  struct Case {
    const char* name;
    std::function<void(DrawFixture&)> draw;
    int left, top, right, bottom;  // picture rows/columns well inside the shape
  };
  const Color glass{255, 255, 255, 235};
  const std::vector<Case> cases = {
      {"rounded card", [&](DrawFixture& f) { f.Rect(300, 250, 560, 200, glass, 24); }, 50, 180, 550, 320},
      {"sharp panel", [&](DrawFixture& f) { f.Rect(300, 250, 560, 200, glass); }, 24, 154, 576, 346},
      {"pill", [&](DrawFixture& f) { f.Rect(300, 250, 560, 100, glass, 50); }, 60, 205, 540, 295},
      {"ellipse", [&](DrawFixture& f) { f.Ellipse(300, 250, 500, 300, glass); }, 200, 180, 400, 320},
      {"thick outline ring",
       [&](DrawFixture& f) {
         auto& d = f.Rect(300, 250, 560, 300, Color{0, 0, 0, 0}, 30);
         d.color2 = glass;
         d.outlineWidth = 40;
       },
       60, 104, 540, 126},
      {"wide stroke",
       [&](DrawFixture& f) {
         f.Line({40, 250}, {560, 250}, 120, 120, glass, glass);
       },
       40, 200, 560, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFixture f(600, 500);
    c.draw(f);
    const Image img = Draw(f);
    const Color ref = img.At((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    EXPECT_GT(ref.r, 200);
    int uneven = 0;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) uneven += Near(img.At(x, y), ref, 1) ? 0 : 1;
    EXPECT_EQ(uneven, 0);
  }
}

TEST_F(PainterTest, SharpRectanglesCoverEdgePixelsByTheirShare) {
  // x from 10.5 to 20.25, y (up) from 30 to 40.75 on a 100x100 screen.
  DrawFixture f(100, 100);
  f.Rect(15.375f, 35.375f, 9.75f, 10.75f, kWhite);
  f.Rect(70.2f, 70.2f, 0.4f, 0.4f, kWhite);  // smaller than a pixel
  const Image img = Draw(f);
  const int row = 100 - 35;  // a row inside
  struct Expect {
    int x, value;
  };
  for (const Expect e :
       {Expect{9, 0}, Expect{10, 128}, Expect{11, 255}, Expect{19, 255}, Expect{20, 64}, Expect{21, 0}})
    EXPECT_NEAR(img.At(e.x, row).r, e.value, 3) << "column " << e.x;
  // Rows: y up 30..40.75 is picture rows 59.25..70, the top one a quarter covered.
  for (const Expect e : {Expect{58, 0}, Expect{59, 191}, Expect{60, 255}, Expect{69, 255}, Expect{70, 0}})
    EXPECT_NEAR(img.At(15, e.x).r, e.value, 3) << "row " << e.x;
  // A corner pixel takes the product of both shares.
  EXPECT_NEAR(img.At(10, 59).r, 96, 3);
  EXPECT_NEAR(img.At(70, 29).r, 41, 3);  // 0.4 x 0.4 of a pixel
}

TEST_F(PainterTest, EdgesAreSoftNotJagged) {
  // A feathered rim leaves in-between colours along a circle's edge.
  DrawFixture f(100, 100);
  f.Ellipse(50, 50, 70, 70, kWhite);
  const Image img = Draw(f);
  int between = 0;
  for (const Color c : img.pixels) between += c.r > 20 && c.r < 235 ? 1 : 0;
  // The circumference is about 220 pixels; without a rim there would be none.
  EXPECT_GE(between, 100);
  EXPECT_LE(between, 500);
}

TEST_F(PainterTest, StrokesFollowTheirEndsCapsWidthsAndColours) {
  DrawFixture f(200, 100);
  f.Line({40, 70}, {160, 70}, 12, 12, kRed, kBlue, true);      // round caps, red to blue
  f.Line({40, 30}, {160, 30}, 12, 12, kWhite, kWhite, false);  // square ends
  const Image img = Draw(f);
  // Round caps reach a radius past the ends; square ends stop there.
  EXPECT_TRUE(Near(At(img, 36, 70), At(img, 42, 70), 40));
  EXPECT_NE(At(img, 36, 70).r, 0);
  EXPECT_TRUE(Near(At(img, 36, 30), kBlack, 8));
  EXPECT_TRUE(Near(At(img, 42, 30), kWhite, 8));
  EXPECT_TRUE(Near(At(img, 164, 30), kBlack, 8));
  // Thickness: 12 px across.
  EXPECT_TRUE(Near(At(img, 100, 75), At(img, 100, 70), 40));
  EXPECT_TRUE(Near(At(img, 100, 79), kBlack, 8));
  // The colour runs from the start colour to the end colour.
  const Color start = At(img, 45, 70);
  const Color end = At(img, 155, 70);
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 60);
  EXPECT_GT(end.b, 200);
  EXPECT_LT(end.r, 60);
}

TEST_F(PainterTest, ConsecutiveRoundCappedSegmentsJoinWithoutGaps) {
  // A path bending at a right angle: the outer corner of the joint is filled.
  DrawFixture f(100, 100);
  f.Line({20, 20}, {50, 20}, 10, 10, kWhite, kWhite);
  f.Line({50, 20}, {50, 70}, 10, 10, kWhite, kWhite);
  const Image img = Draw(f);
  EXPECT_TRUE(Near(At(img, 52, 18), kWhite, 20));
  EXPECT_TRUE(Near(At(img, 50, 20), kWhite, 8));
}

TEST_F(PainterTest, TaperedStrokeNarrowsTowardsItsThinEnd) {
  DrawFixture f(200, 100);
  f.Line({20, 50}, {180, 50}, 30, 4, kWhite, kWhite);
  const Image img = Draw(f);
  auto thickness = [&](float x) {
    int n = 0;
    for (int y = 0; y < 100; ++y) n += img.At(static_cast<int>(x), y).r > 128 ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(thickness(30), 29, 3);
  EXPECT_NEAR(thickness(170), 5, 3);
  EXPECT_GT(thickness(100), thickness(150));
}

TEST_F(PainterTest, TextIsDrawnAtItsAnchorAndAlignment) {
  struct Case {
    eng::Align align;
    const char* name;
  };
  for (const Case c :
       {Case{eng::Align::Left, "left"}, Case{eng::Align::Center, "centre"}, Case{eng::Align::Right, "right"}}) {
    SCOPED_TRACE(c.name);
    DrawFixture f(400, 200);
    f.Text(200, 120, "H808H", 60, kWhite, c.align);
    const Image img = Draw(f);
    const InkBox ink = FindInk(img, kBlack);
    ASSERT_FALSE(ink.empty());
    // Capitals and digits centred on the anchor's height (200 - 120 = 80 from the top).
    EXPECT_NEAR(ink.centerY(), 80, 2.5);
    // About the font's capital height for a 60 px font.
    EXPECT_NEAR(ink.height(), 43, 4);
    if (c.align == eng::Align::Left) {
      EXPECT_GE(ink.left, 200);
      EXPECT_LE(ink.left, 210);
    } else if (c.align == eng::Align::Right) {
      EXPECT_LE(ink.right, 200);
      EXPECT_GE(ink.right, 190);
    } else {
      EXPECT_NEAR(ink.centerX(), 200, 3);
    }
  }
}

TEST_F(PainterTest, TextTakesItsColourAndBoldIsHeavier) {
  DrawFixture regular(400, 100);
  regular.Text(200, 50, "888", 50, Color{0, 255, 0, 255});
  DrawFixture bold(400, 100);
  bold.Text(200, 50, "888", 50, Color{0, 255, 0, 255}, eng::Align::Center, true);
  const Image a = Draw(regular);
  const Image b = Draw(bold);
  const InkBox inkA = FindInk(a, kBlack);
  const InkBox inkB = FindInk(b, kBlack);
  ASSERT_FALSE(inkA.empty());
  EXPECT_GT(inkB.pixels, inkA.pixels * 11 / 10);
  for (const Color c : a.pixels) EXPECT_EQ(c.r, 0);
  for (const Color c : a.pixels) EXPECT_EQ(c.b, 0);
}

TEST_F(PainterTest, LongTextWrapsAtItsWidth) {
  const std::string words = "seven words that will not fit on one line";
  DrawFixture one(600, 300);
  one.Text(300, 150, words, 24);
  DrawFixture wrapped(600, 300);
  wrapped.Text(300, 150, words, 24, kWhite, eng::Align::Center, false, 200);
  const InkBox a = FindInk(Draw(one), kBlack);
  const InkBox b = FindInk(Draw(wrapped), kBlack);
  EXPECT_GT(a.width(), 300);
  EXPECT_LE(b.width(), 200);
  EXPECT_GT(b.height(), 2 * a.height());
  // The block stays centred on its anchor.
  EXPECT_NEAR(b.centerX(), 300, 6);
  EXPECT_NEAR(b.centerY(), 150, 12);
}

TEST_F(PainterTest, EmptyOrTinyTextDrawsNothing) {
  DrawFixture f(100, 100);
  f.Text(50, 50, "", 30);
  f.Text(50, 50, "8", 0.4f);
  f.Text(50, 50, "8", 30, Color{255, 255, 255, 0});
  EXPECT_TRUE(FindInk(Draw(f), kBlack).empty());
}

TEST_F(PainterTest, ScaledViewMapsTheScreenAndRastersTextAtItsOnScreenSize) {
  // A 100x200 screen shown at 2x from (10, 20) in a 220x440 picture.
  DrawFixture f(100, 200, Color{20, 20, 20, 255});
  f.Rect(20, 20, 20, 20, kRed);  // screen 10..30 both ways, y up
  Offscreen::View v;
  v.width = 220;
  v.height = 440;
  v.scale = 2;
  v.offsetX = 10;
  v.offsetY = 20;
  Image img;
  std::string error;
  ASSERT_TRUE(off.DrawView(f.list, v, img, error)) << error;
  // Target x = 10 + 2x, y = 20 + (200 - y) * 2.
  EXPECT_TRUE(Near(img.At(50, 380), kRed));
  EXPECT_TRUE(Near(img.At(32, 362), kRed));
  EXPECT_TRUE(Near(img.At(68, 398), kRed));
  EXPECT_TRUE(Near(img.At(50, 356), Color{20, 20, 20, 255}));
  EXPECT_TRUE(Near(img.At(5, 100), kBlack));    // bar left of the screen
  EXPECT_TRUE(Near(img.At(100, 10), kBlack));   // bar above it
  EXPECT_TRUE(Near(img.At(100, 430), kBlack));  // and below it

  // Text of size 20 shown at 3x is the same picture as size 60 at 1x: it is
  // rasterised at 60 px, not enlarged.
  DrawFixture small(100, 100);
  small.Text(50, 50, "Sharp 7", 20);
  DrawFixture big(300, 300);
  big.Text(150, 150, "Sharp 7", 60);
  Offscreen::View v3;
  v3.width = 300;
  v3.height = 300;
  v3.scale = 3;
  Image scaled;
  ASSERT_TRUE(off.DrawView(small.list, v3, scaled, error)) << error;
  const Image native = Draw(big);
  int differing = 0;
  for (std::size_t k = 0; k < native.pixels.size(); ++k)
    differing += Near(native.pixels[k], scaled.pixels[k], 2) ? 0 : 1;
  EXPECT_EQ(differing, 0);
}

TEST_F(PainterTest, SteadyFramesReuseRenderedText) {
  DrawFixture f(300, 100);
  f.Text(150, 50, "1234", 30);
  f.Text(150, 20, "label", 20, Color{255, 255, 255, 64});
  Draw(f);
  const auto first = off.painter().stats();
  EXPECT_EQ(first.textRenders, 2u);
  Draw(f);
  // Only the colour changes (a dimmed label): still no new rendering.
  f.list.items[1].color = Color{0, 255, 0, 255};
  const Image img = Draw(f);
  const auto later = off.painter().stats();
  EXPECT_EQ(later.textRenders, first.textRenders);
  EXPECT_EQ(later.textHits, first.textHits + 4);
  EXPECT_GT(FindInk(img, kBlack).pixels, 0);
  bool green = false;
  for (const Color c : img.pixels) green = green || (c.g > 150 && c.r < 60);
  EXPECT_TRUE(green);
}

TEST_F(PainterTest, TextCacheStaysBounded) {
  const int n = static_cast<int>(eng::sdl::Painter::kMaxCachedTexts) + 100;
  for (int k = 0; k < n; ++k) {
    DrawFixture f(200, 50);
    f.Text(100, 25, std::to_string(k) + " n", 20);
    Draw(f);
  }
  const auto s = off.painter().stats();
  EXPECT_LE(s.cachedTexts, eng::sdl::Painter::kMaxCachedTexts);
  // The most recent strings are the ones kept.
  DrawFixture again(200, 50);
  again.Text(100, 25, std::to_string(n - 1) + " n", 20);
  Draw(again);
  EXPECT_EQ(off.painter().stats().textRenders, s.textRenders);
}

}  // namespace
