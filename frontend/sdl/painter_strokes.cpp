// Strokes (trail segments): cut to what can show, then a cached texture with
// exact coverage, or triangles when too big to cache.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/sdl/painter_impl.h"

namespace eng::sdl {

namespace {

// Only the part near the target can show: the stroke is cut where it
// leaves the target by more than its width (its ends stay off it). False
// when none of it shows.
bool CutToTarget(float targetW, float targetH, SDL_FPoint& a, SDL_FPoint& b, float& ra, float& rb, eng::Color& ca,
                 eng::Color& cb) {
  // The margin covers the stroke's half width and two pixels more, so a new end and its cap stay
  // out of sight.
  const float m = std::max(ra, rb) + 2.0f;
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  float t0 = 0.0f;
  float t1 = 1.0f;
  // Each call tests one target edge: entering raises t0, leaving lowers t1, and a parallel stroke
  // (p of 0) passes only if inside. With a.x = -100, b.x = 100 and m = 4, the left edge gives -96
  // / -200, so t0 = 0.48 and the new end is at x = -4.
  auto clip = [&](float p, float q) {  // keeps p * t <= q
    if (p == 0.0f) return q >= 0.0f;
    const float t = q / p;
    if (p < 0.0f) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    return t0 <= t1;
  };
  if (!(clip(-dx, a.x + m) && clip(dx, targetW + m - a.x) && clip(-dy, a.y + m) && clip(dy, targetH + m - a.y)))
    return false;
  if (t0 > 0.0f || t1 < 1.0f) {
    auto mix = [](eng::Color p, eng::Color q, float t) {
      auto ch = [t](std::uint8_t u, std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(u + (static_cast<float>(v) - u) * t, 0.0f, 255.0f) + 0.5f);
      };
      return eng::Color{ch(p.r, q.r), ch(p.g, q.g), ch(p.b, q.b), ch(p.a, q.a)};
    };
    // Both ends are worked out from the old a, ra and ca, so nothing may be assigned until all six
    // values are ready.
    const SDL_FPoint na{a.x + dx * t0, a.y + dy * t0};
    const SDL_FPoint nb{a.x + dx * t1, a.y + dy * t1};
    const float nra = ra + (rb - ra) * t0;
    const float nrb = ra + (rb - ra) * t1;
    const eng::Color nca = mix(ca, cb, t0);
    const eng::Color ncb = mix(ca, cb, t1);
    a = na;
    b = nb;
    ra = nra;
    rb = nrb;
    ca = nca;
    cb = ncb;
  }
  return true;
}

}  // namespace

void Painter::Impl::DrawStroke(SDL_FPoint a, SDL_FPoint b, float ra, float rb, eng::Color ca, eng::Color cb,
                               bool roundCaps) {
  if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(ra) &&
        std::isfinite(rb)))
    return;
  if (!CutToTarget(static_cast<float>(targetW), static_cast<float>(targetH), a, b, ra, rb, ca, cb)) return;
  auto viaMesh = [&] {
    // The mesh takes full widths, hence the doubled radii. A dry run adds no triangles but marks
    // the same area as the real one.
    if (!dry) mesh.AddLine(a, b, 2 * ra, 2 * rb, ca, cb, roundCaps);
    const float e = std::max(ra, rb) + 2.0f;
    Mark(RoundToLong(std::min(a.x, b.x) - e), RoundToLong(std::min(a.y, b.y) - e), RoundToLong(std::max(a.x, b.x) + e),
         RoundToLong(std::max(a.y, b.y) + e));
  };
  if (!(std::fabs(a.x) < kMaxCoord && std::fabs(a.y) < kMaxCoord && std::fabs(b.x) < kMaxCoord &&
        std::fabs(b.y) < kMaxCoord && ra < kMaxCoord && rb < kMaxCoord)) {
    viaMesh();
    return;
  }
  // Both ends are rounded and then subtracted, so b lands on its own quarter pixel: 0.1 and 0.4
  // become 0 and 2, while rounding their distance would give 1.
  const long qax = RoundToLong(a.x * kQ);
  const long qay = RoundToLong(a.y * kQ);
  const long dx = RoundToLong(b.x * kQ) - qax;
  const long dy = RoundToLong(b.y * kQ) - qay;
  // A stroke thinner than a quarter pixel still shows, faintly.
  const long qra = ra > 0.0f ? std::max(1L, RoundToLong(ra * kQ)) : 0;
  const long qrb = rb > 0.0f ? std::max(1L, RoundToLong(rb * kQ)) : 0;
  if (qra == 0 && qrb == 0) return;
  // The box reaches a whole pixel past the larger radius, itself taken as at least half a pixel; a
  // radius of 1 quarter gives 6.
  const long ext = std::max({qra, qrb, static_cast<long>(kQ / 2)}) + kQ;
  const int ix0 = FloorDiv(qax + std::min(0L, dx) - ext, kQ);
  const int iy0 = FloorDiv(qay + std::min(0L, dy) - ext, kQ);
  const int ix1 = CeilDiv(qax + std::max(0L, dx) + ext, kQ);
  const int iy1 = CeilDiv(qay + std::max(0L, dy) + ext, kQ);
  if (OffTarget(ix0, iy0, ix1, iy1)) return;
  if (static_cast<long>(ix1 - ix0) * (iy1 - iy0) > kMaxTextureArea) {
    viaMesh();
    return;
  }
  // The start is kept relative to the box's corner, so a stroke moved by whole pixels finds the
  // same cached picture.
  ShapeKey key = ShapeKey::Stroke(ix1 - ix0, iy1 - iy0, static_cast<std::int32_t>(qax - static_cast<long>(ix0) * kQ),
                                  static_cast<std::int32_t>(qay - static_cast<long>(iy0) * kQ),
                                  static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy),
                                  static_cast<std::int32_t>(qra), static_cast<std::int32_t>(qrb), ca, cb, roundCaps);
  // Over a solid colour the key includes that colour, and the whole box is declared opaque, not
  // just the stroke.
  const eng::Color under = Beneath(ix0, iy0, ix1, iy1);
  if (under.a == 255) key = key.Over(under);
  if (under.a == 255) Opaque(ix0, iy0, ix1, iy1);
  if (dry) {
    Want(key);
    Mark(ix0, iy0, ix1, iy1);
  } else if (Picture* t = ShapePicture(key)) {
    Copy(*t, ix0, iy0, key.w, key.h);
    Mark(ix0, iy0, ix1, iy1);
  } else {
    // The box was already declared opaque, and the triangles cover only the stroke, so the rest
    // must be filled first.
    if (under.a == 255) FillArea(ix0, iy0, ix1, iy1, under);  // as the planning pass expected
    viaMesh();
  }
}

}  // namespace eng::sdl
