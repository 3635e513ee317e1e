#pragma once
#include <string_view>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"

namespace eng {

// What one frame looks like, in screen pixels with y up, back to front.
// The world fills it; a front end paints it. Reused from frame to frame so
// that drawing does not allocate once warm.
struct DrawItem {
  enum class Kind { Shape, Line, Text };
  Kind kind = Kind::Shape;
  // Shape: centre, size, corner radius; Line: a -> b with widths wa, wb.
  Vec2 a;
  Vec2 b;
  float w = 0.0f;
  float h = 0.0f;
  float radius = 0.0f;
  float wa = 0.0f;
  float wb = 0.0f;
  Shape shape = Shape::RoundedRect;
  Color color;
  Color color2;  // line end colour, shape outline colour
  float outlineWidth = 0.0f;
  bool roundCaps = true;
  // Text: a is the anchor (centre, or left/right edge per align).
  std::string_view text;
  float size = 0.0f;
  bool bold = false;
  Align align = Align::Center;
  float wrapWidth = 0.0f;
};

struct DrawList {
  Color clear{18, 24, 38, 255};
  std::vector<DrawItem> items;
  float screenW = 0.0f;
  float screenH = 0.0f;
};

}  // namespace eng
