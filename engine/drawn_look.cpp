/*
 * Folds the looks along an object's parent chain into one scale, shift, fade and shade, then
 * applies them to a draw item. LookOf climbs from the object to its root; if no look on the way
 * changes anything, `plain` stays true and ApplyLook returns at once.
 */
#include "engine/drawn_look.h"

#include <algorithm>
#include <cstdint>

namespace eng {

namespace {

// A held button under the pointer is drawn pressed: a little smaller and darker.
constexpr Object::Look kPressedLook{0.95f, {}, 1.0f, 0.82f};

Color Shaded(Color c, const DrawnLook& m) {
  auto ch = [&](std::uint8_t v, float f) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f + 0.5f, 0.0f, 255.0f));
  };
  return {ch(c.r, m.shade), ch(c.g, m.shade), ch(c.b, m.shade), ch(c.a, std::clamp(m.alpha, 0.0f, 1.0f))};
}

}  // namespace

DrawnLook LookOf(const Object* o, const Object* pressed, const Camera* worldCam) {
  DrawnLook m;
  for (; o; o = o->parent()) {
    const Object::Look& own = o->look;
    const bool isPressed = o == pressed;
    if (own.plain() && !isPressed) continue;
    const Object::Look& l = isPressed && own.plain() ? kPressedLook : own;
    float s = l.scale;
    float shade = l.shade;
    // A pressed object with its own look gets both: scale 0.9 becomes 0.9 * 0.95 = 0.855.
    if (isPressed && &l == &own) {
      s *= kPressedLook.scale;
      shade *= kPressedLook.shade;
    }
    const Vec2 pivot = worldCam ? worldCam->WorldToScreen(o->position()) : o->position();
    const float ppu = worldCam ? worldCam->PixelsPerUnit() : 1.0f;
    // p -> pivot + (p - pivot) * s + offset, after what lies below.
    m.t = m.t * s + pivot * (1.0f - s) + l.offset * ppu;
    m.k *= s;
    m.alpha *= l.alpha;
    m.shade *= shade;
    m.plain = false;
  }
  return m;
}

void ApplyLook(DrawItem& d, const DrawnLook& m) {
  if (m.plain) return;
  d.a = d.a * m.k + m.t;
  d.b = d.b * m.k + m.t;
  d.w *= m.k;
  d.h *= m.k;
  d.radius *= m.k;
  d.outlineWidth *= m.k;
  d.wa *= m.k;
  d.wb *= m.k;
  d.size *= m.k;
  d.wrapWidth *= m.k;
  d.color = Shaded(d.color, m);
  d.color2 = Shaded(d.color2, m);
}

}  // namespace eng
