#pragma once
#include <cmath>

namespace eng::sdl {

// std::lround, inline: the painter rounds a dozen coordinates an item, and
// the library call cost more than the rest of the arithmetic around it.
// Halves round away from zero, exactly as lround does; beyond 2^23 every
// float is whole already, and those (and NaN) are left to lround.
inline long RoundToLong(float x) {
  if (!(std::fabs(x) < 8388608.0f)) return std::lround(x);
  long i = static_cast<long>(x);
  const float fraction = x - static_cast<float>(i);  // exact below 2^23
  if (fraction >= 0.5f)
    ++i;
  else if (fraction <= -0.5f)
    --i;
  return i;
}

}  // namespace eng::sdl
