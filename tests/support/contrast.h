#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math.h"

// Relative luminance and contrast ratio of two colours (the usual sRGB
// weighting), for tests that check what a player can read.
inline double Luminance(eng::Color c) {
  auto f = [](std::uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b);
}

inline double Contrast(eng::Color a, eng::Color b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
