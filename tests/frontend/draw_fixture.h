/*
 * Fills a draw list one item at a time, in call order, and measures a painted picture by its
 * pixels. The adding methods append to one shared list and return the stored item, so a test can
 * adjust fields that have no parameter. The fixture must outlive any use of the list, since text
 * items point into strings it owns. The free functions need no fixture: one boxes the pixels that
 * stand out from a background, the other compares two colours.
 */
#pragma once
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "frontend/sdl/offscreen.h"

// Builds draw lists by hand (screen pixels, y up) and reads back what the
// offscreen painter made of them.
struct DrawFixture {
  static std::string Font(const char* name) { return std::string(NUMTRAIL_SOURCE_DIR) + "/assets/fonts/" + name; }
  static std::string Regular() { return Font("Roboto-Regular.ttf"); }
  static std::string Bold() { return Font("Roboto-Bold.ttf"); }

  eng::DrawList list;
  // A deque leaves its elements in place when it grows at the end; in a vector, growth would move
  // the strings and break the views of earlier items.
  std::deque<std::string> texts;  // draw items view their text

  DrawFixture(float w, float h, eng::Color clear = {0, 0, 0, 255}) {
    list.screenW = w;
    list.screenH = h;
    list.clear = clear;
  }

  // Use the returned reference before adding another item, as growing the list may move the items.
  eng::DrawItem& Rect(float x, float y, float w, float h, eng::Color c, float radius = 0.0f) {
    eng::DrawItem d;
    d.kind = eng::DrawItem::Kind::Shape;
    d.a = {x, y};
    d.w = w;
    d.h = h;
    d.radius = radius;
    d.color = c;
    d.color2 = {0, 0, 0, 0};
    list.items.push_back(d);
    return list.items.back();
  }
  eng::DrawItem& Ellipse(float x, float y, float w, float h, eng::Color c) {
    // Must be a reference: the shape has to change in the stored item, not in a copy.
    eng::DrawItem& d = Rect(x, y, w, h, c);
    d.shape = eng::Shape::Ellipse;
    return d;
  }
  eng::DrawItem& Line(eng::Vec2 a, eng::Vec2 b, float wa, float wb, eng::Color ca, eng::Color cb,
                      bool roundCaps = true) {
    eng::DrawItem d;
    d.kind = eng::DrawItem::Kind::Line;
    d.a = a;
    d.b = b;
    d.wa = wa;
    d.wb = wb;
    d.color = ca;
    d.color2 = cb;
    d.roundCaps = roundCaps;
    list.items.push_back(d);
    return list.items.back();
  }
  eng::DrawItem& Text(float x, float y, std::string s, float size, eng::Color c = {255, 255, 255, 255},
                      eng::Align align = eng::Align::Center, bool bold = false, float wrap = 0.0f) {
    texts.push_back(std::move(s));
    eng::DrawItem d;
    d.kind = eng::DrawItem::Kind::Text;
    d.a = {x, y};
    // Views the stored string, not the parameter, which is gone when the call returns.
    d.text = texts.back();
    d.size = size;
    d.color = c;
    d.align = align;
    d.bold = bold;
    d.wrapWidth = wrap;
    list.items.push_back(d);
    return list.items.back();
  }
};

// Ink of a picture: the box around pixels that differ from the background.
struct InkBox {
  // Starts inside out so that the first ink pixel replaces all four. Check empty() before the
  // sizes: without ink, width() is -(1 << 30).
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long pixels = 0;
  bool empty() const { return pixels == 0; }
  // Both edges are ink, hence the + 1: left 10 and right 14 make 5 wide with the centre at 12.
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  float centerX() const { return (left + right) * 0.5f; }
  float centerY() const { return (top + bottom) * 0.5f; }
};

inline InkBox FindInk(const eng::sdl::Image& img, eng::Color background, int threshold = 60) {
  InkBox b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const eng::Color c = img.At(x, y);
      // Summed over the three channels, alpha left out: with the default threshold, 20 off in each
      // makes 60 and counts, 19 in each makes 57 and does not.
      const int d = std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b);
      if (d < threshold) continue;
      ++b.pixels;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

// Close enough for colours that went through blending and rounding.
inline bool Near(eng::Color a, eng::Color b, int tolerance = 6) {
  // The tolerance holds for each channel by itself, and alpha is not compared.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
