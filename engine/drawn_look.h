#pragma once
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/object.h"

namespace eng {

// The looks of an object and its ancestors as one mapping of screen points
// (p * k + t), with the fade and shade they add up to.
struct DrawnLook {
  float k = 1.0f;
  Vec2 t;
  float alpha = 1.0f;
  float shade = 1.0f;
  bool plain = true;
};

// The look of `o` and its ancestors; `pressed` is drawn pressed, and a world
// object's pivots are mapped by the world camera (null for the interface).
DrawnLook LookOf(const Object* o, const Object* pressed, const Camera* worldCam);
// An item drawn with a look: moved, scaled, faded and shaded.
void ApplyLook(DrawItem& d, const DrawnLook& m);

// An object's line drawn in screen space with the interface, if it has one.
inline const LineSegment* UiLine(const Object* o) {
  const LineSegment* l = o->Get<LineSegment>();
  return l && l->screenSpace ? l : nullptr;
}

}  // namespace eng
