#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/math.h"

namespace eng::sdl {

// Colours beneath a translucent full-screen veil: x -> x * scale + add per
// channel, alpha kept. Blending an item and then the veil over it is the
// same as blending the folded item, since both are affine.
struct Fold {
  float scale = 1.0f;
  float add[3] = {0.0f, 0.0f, 0.0f};
  bool identity = true;
  static Fold Veil(eng::Color v) {
    Fold f;
    const float a = v.a / 255.0f;
    f.scale = 1.0f - a;
    f.add[0] = v.r * a;
    f.add[1] = v.g * a;
    f.add[2] = v.b * a;
    f.identity = false;
    return f;
  }
  // This fold, then `g`.
  Fold Then(const Fold& g) const {
    if (identity) return g;
    if (g.identity) return *this;
    Fold f;
    f.scale = scale * g.scale;
    for (int k = 0; k < 3; ++k) f.add[k] = add[k] * g.scale + g.add[k];
    f.identity = false;
    return f;
  }
  eng::Color Apply(eng::Color c) const {
    if (identity) return c;
    auto ch = [&](std::uint8_t v, int k) {
      return static_cast<std::uint8_t>(std::clamp(v * scale + add[k], 0.0f, 255.0f) + 0.5f);
    };
    return eng::Color{ch(c.r, 0), ch(c.g, 1), ch(c.b, 2), c.a};
  }
};

}  // namespace eng::sdl
