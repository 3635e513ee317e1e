#pragma once
#include "engine/components.h"
#include "engine/math.h"

namespace eng {

// Geometry of a hit area in its own sprite pixels, centred on the object.

// Whether a point lies in the whole area (where a press counts).
bool InsideHitArea(const HitArea& h, Vec2 p);

// Where the segment a -> b first lies inside the area's entry shape, as a
// fraction of the way from a (0 when a is already inside); false when it
// never does. A segment of zero length is a point test.
bool FirstEntry(const HitArea& h, Vec2 a, Vec2 b, float& t);

}  // namespace eng
