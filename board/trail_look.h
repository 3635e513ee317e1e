#pragma once
#include "board/common_rq.h"
#include "engine/components.h"

// How a found trail looks wherever one is drawn (the board, the title, the
// how-to-play panel): the found colour, round caps, this width for a grid of
// this pitch, and an edge a sixth of the width on each side, over the
// see-through cell faces and under the digits.
namespace trail_look {

// The build's width, cell size × 0.9 × 0.68, as a share of the pitch.
inline constexpr float kWidthOfPitch = 0.9f * 0.68f;
// A halo that lifts the dark tracing colour off the board, a deep rim that
// keeps neighbouring found trails apart.
inline constexpr float kEdge = 0.16f;

inline void Apply(eng::LineSegment& l, float pitch) {
  l.startColor = l.endColor = CommonRQ::lineDoneColor;
  l.startWidth = l.endWidth = pitch * kWidthOfPitch;
  l.roundCaps = true;
  l.edge = kEdge;
}

}  // namespace trail_look
