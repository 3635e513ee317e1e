/*
 * Tests points and segments against an area centred on the origin. FirstEntry starts from the
 * whole segment, the interval [0, 1], and each clip helper narrows it in place, failing once it is
 * empty. The shapes are convex, so one interval is enough and its lower end is the entry.
 */
#include "engine/hit_entry.h"

#include <cmath>

namespace eng {

namespace {

// Clips [t0, t1] to the half-plane n . p <= limit along a + t d.
bool ClipHalfPlane(Vec2 n, float limit, Vec2 a, Vec2 d, float& t0, float& t1) {
  const float start = n.x * a.x + n.y * a.y - limit;  // <= 0 inside
  const float rate = n.x * d.x + n.y * d.y;
  // Parallel to the edge or of zero length: no crossing to divide for, so the start point decides.
  if (rate == 0.0f) return start <= 0.0f;
  const float t = -start / rate;
  // Heading outwards caps the end: limit 5, a.x 0, d.x 10 gives t1 = 0.5.
  if (rate > 0.0f) {
    if (t < t1) t1 = t;
  } else if (t > t0) {
    t0 = t;
  }
  return t0 <= t1;
}

bool ClipRect(float hw, float hh, Vec2 a, Vec2 d, float& t0, float& t1) {
  return ClipHalfPlane({1, 0}, hw, a, d, t0, t1) && ClipHalfPlane({-1, 0}, hw, a, d, t0, t1) &&
         ClipHalfPlane({0, 1}, hh, a, d, t0, t1) && ClipHalfPlane({0, -1}, hh, a, d, t0, t1);
}

bool ClipDiamond(float r, Vec2 a, Vec2 d, float& t0, float& t1) {
  // Together these mean |x| + |y| <= r, so r reaches to the corners, not the edges.
  return ClipHalfPlane({1, 1}, r, a, d, t0, t1) && ClipHalfPlane({1, -1}, r, a, d, t0, t1) &&
         ClipHalfPlane({-1, 1}, r, a, d, t0, t1) && ClipHalfPlane({-1, -1}, r, a, d, t0, t1);
}

bool ClipCircle(float r, Vec2 a, Vec2 d, float& t0, float& t1) {
  // |a + t d|^2 = r^2
  const float qa = d.x * d.x + d.y * d.y;
  const float qb = 2.0f * (a.x * d.x + a.y * d.y);
  const float qc = a.x * a.x + a.y * a.y - r * r;
  if (qa == 0.0f) return qc <= 0.0f;
  const float disc = qb * qb - 4.0f * qa * qc;
  // No real root: the line misses the circle.
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  const float lo = (-qb - root) / (2.0f * qa);
  const float hi = (-qb + root) / (2.0f * qa);
  if (lo > t0) t0 = lo;
  if (hi < t1) t1 = hi;
  return t0 <= t1;
}

}  // namespace

bool InsideHitArea(const HitArea& h, Vec2 p) {
  return std::fabs(p.x) <= h.width * 0.5f && std::fabs(p.y) <= h.height * 0.5f;
}

bool FirstEntry(const HitArea& h, Vec2 a, Vec2 b, float& t) {
  const Vec2 d = b - a;
  float t0 = 0.0f;
  float t1 = 1.0f;
  // The entry shape never reaches past the area itself.
  if (!ClipRect(h.width * 0.5f, h.height * 0.5f, a, d, t0, t1)) return false;
  switch (h.entry) {
    case EntryShape::Whole:
      break;
    case EntryShape::Circle:
      if (!ClipCircle(h.entrySize, a, d, t0, t1)) return false;
      break;
    case EntryShape::Diamond:
      if (!ClipDiamond(h.entrySize, a, d, t0, t1)) return false;
      break;
  }
  // Written only on success; callers must not read t after false.
  t = t0;
  return true;
}

}  // namespace eng
