#pragma once
#include "engine/math.h"

namespace eng {

// Orthographic camera: shows 2 * orthoSize world units of height, centred on
// `position`. Screen points are pixels, x from the left, y up from the bottom.
struct Camera {
  float orthoSize = 5.0f;
  Vec2 position{0.0f, 0.0f};
  float screenW = 1080.0f;
  float screenH = 2340.0f;

  float PixelsPerUnit() const { return screenH / (2.0f * orthoSize); }
  Vec2 ScreenToWorld(Vec2 s) const {
    const float k = 1.0f / PixelsPerUnit();
    return {position.x + (s.x - screenW * 0.5f) * k, position.y + (s.y - screenH * 0.5f) * k};
  }
  Vec2 WorldToScreen(Vec2 w) const {
    const float k = PixelsPerUnit();
    return {(w.x - position.x) * k + screenW * 0.5f, (w.y - position.y) * k + screenH * 0.5f};
  }
};

}  // namespace eng
