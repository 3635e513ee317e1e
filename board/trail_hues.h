#pragma once
#include <array>
#include <cstddef>

#include "board/common_rq.h"
#include "engine/math.h"

// With "colour each trail" on, found trail k and its label's tag take hue
// k mod 8. The first is the one trail colour of the plain look; the others
// stay apart for red-green colour-blind players too (tests/play check it).
inline constexpr std::array<eng::Color, 8> kTrailHues{{
    {255, 54, 0, 255},     // orange
    {0, 180, 255, 255},    // sky
    {120, 225, 195, 255},  // mint
    {180, 90, 135, 255},   // mauve
    {225, 225, 105, 255},  // straw
    {45, 105, 240, 255},   // blue
    {0, 165, 105, 255},    // green
    {90, 240, 255, 255},   // ice
}};

// The colour found trail `group` is drawn in, in the plain look or the hued one.
inline eng::Color TrailHue(std::size_t group, bool hues) {
  return hues ? kTrailHues[group % kTrailHues.size()] : CommonRQ::lineDoneColor;
}

// True for a found trail's colour in either look; false for anything drawn
// over a trail since (a reveal's white).
inline bool IsTrailHue(eng::Color c) {
  if (c == CommonRQ::lineDoneColor) return true;
  for (const eng::Color& h : kTrailHues)
    if (h == c) return true;
  return false;
}
