#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

// ---- world-space components (positions in world units, drawn by order) ----

enum class Shape { RoundedRect, Ellipse };

// A flat shape of w x h sprite pixels, drawn at 100 sprite pixels per world
// unit and scaled by the object's scale. `order` is the drawing order.
struct Sprite : Component {
  static constexpr ComponentKind kKind = ComponentKind::Sprite;
  Sprite() : Component(ComponentKind::Sprite) {}
  float width = 100.0f;
  float height = 100.0f;
  float cornerRadius = 0.0f;  // sprite pixels
  Shape shape = Shape::RoundedRect;
  Color color{255, 255, 255, 255};
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0.0f;  // sprite pixels
  int order = 0;
};

// Text drawn in the world, centred on its object. `size` is the glyph height
// in sprite pixels (scaled like a sprite).
struct WorldText : Component {
  static constexpr ComponentKind kKind = ComponentKind::WorldText;
  WorldText() : Component(ComponentKind::WorldText) {}
  std::string text;
  Color color{255, 255, 255, 255};
  float size = 50.0f;
  bool bold = true;
  int order = 0;
};

// A line-drawing component: a polyline through its points (0 or 2 here), with
// start/end colours and widths in world units. Zero points draws nothing.
struct LineSegment : Component {
  static constexpr ComponentKind kKind = ComponentKind::LineSegment;
  LineSegment() : Component(ComponentKind::LineSegment) {}
  int pointCount = 0;
  std::array<Vec2, 2> points{};
  Color startColor{255, 255, 255, 255};
  Color endColor{255, 255, 255, 255};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  int order = 0;
  bool roundCaps = true;
  // An edge drawn around the line, this fraction of its width on each side
  // (0: none), just under every line of the same order: light around a dark
  // line, dark around a bright one, so the line stands out from whatever is
  // beneath and lines side by side stay apart.
  float edge = 0.0f;
  // Drawn just above the sprites of this order (and below the next order's),
  // among such lines by their own order: lets lines lie over a layer of
  // see-through faces and under what is drawn on them. kOwnOrder: drawn by
  // `order` like everything else.
  static constexpr int kOwnOrder = -2147483647 - 1;
  int drawAbove = kOwnOrder;
  // Points and widths in screen pixels, drawn with the interface in tree
  // order (a line on a panel) instead of with the world.
  bool screenSpace = false;
  void SetPosition(int k, Vec2 p) {
    if (k >= 0 && k < 2) points[static_cast<std::size_t>(k)] = p;
  }
};

// The edge of a line: a light halo round a dark colour, a deep shade of a
// bright one.
inline Color LineEdgeColor(Color c) {
  const float lum = (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.0f;
  if (lum < 0.35f) return {228, 236, 250, c.a};
  auto deep = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 0.34f); };
  return {deep(c.r), deep(c.g), deep(c.b), c.a};
}

// How much of a hit area a moving pointer must reach to count as entering it.
enum class EntryShape { Whole, Circle, Diamond };

// The area (w x h sprite pixels, centred, scaled) that receives the pointer.
// A press anywhere in it counts. A moving pointer enters it only inside the
// entry shape around its centre (`entrySize`: the circle's radius or the
// diamond's half-diagonal, sprite pixels), so that a finger crossing the
// corner of a tight grid does not pick up the side neighbour.
struct HitArea : Component {
  static constexpr ComponentKind kKind = ComponentKind::HitArea;
  HitArea() : Component(ComponentKind::HitArea) {}
  float width = 100.0f;
  float height = 100.0f;
  EntryShape entry = EntryShape::Whole;
  float entrySize = 0.0f;
};

// ---- interface components (positions in screen pixels, y up) ----

// A rectangle of the interface. Drawn over the world in tree order; when
// `blocksPointer` it counts for the over-interface test and swallows presses.
struct UiRect : Component {
  static constexpr ComponentKind kKind = ComponentKind::UiRect;
  UiRect() : Component(ComponentKind::UiRect) {}
  float width = 100.0f;
  float height = 100.0f;
  float cornerRadius = 0.0f;
  Color color{255, 255, 255, 255};
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0.0f;
  Shape shape = Shape::RoundedRect;
  bool blocksPointer = true;
};

enum class Align { Left, Center, Right };

// Interface text. `size` is the glyph height in screen pixels; text wraps at
// `wrapWidth` pixels when that is above 0.
struct UiText : Component {
  static constexpr ComponentKind kKind = ComponentKind::UiText;
  UiText() : Component(ComponentKind::UiText) {}
  std::string text;
  Color color{255, 255, 255, 255};
  float size = 40.0f;
  bool bold = false;
  Align align = Align::Center;
  float wrapWidth = 0.0f;
};

// A clickable interface element; needs a UiRect on the same object. A press
// and a release over the same active button is a click.
struct Button : Component {
  static constexpr ComponentKind kKind = ComponentKind::Button;
  Button() : Component(ComponentKind::Button) {}
  std::vector<std::function<void()>> listeners;
  bool interactable = true;
  // Above 0: the press area grows to at most this (below the world's
  // minimum), where a screen has no room for full-size areas side by side.
  float touchLimit = 0.0f;
  void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
  void Click() {
    // Listeners may add listeners; walk by index.
    for (std::size_t k = 0; k < listeners.size(); ++k) listeners[k]();
  }
};

// Draws one extra layer of the interface above everything else in tree order
// below it (panels above the HUD). Put it on the root of a panel.
struct UiLayer : Component {
  static constexpr ComponentKind kKind = ComponentKind::UiLayer;
  UiLayer() : Component(ComponentKind::UiLayer) {}
  int layer = 0;
};

}  // namespace eng
