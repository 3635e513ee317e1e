/*
 * Works out which whole pixels a shape's edges cut and which lie wholly inside, from quarter-pixel
 * or float positions. The three functions keep no state and write into the caller's array,
 * returning how many entries they filled.
 */
#include "frontend/sdl/pixel_spans.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

int SliceAxis(long q0, long size, float reach, Slice out[3]) {
  const int i0 = FloorDiv(q0, kQ);
  const int i1 = CeilDiv(q0 + size, kQ);
  const float e0 = static_cast<float>(q0) / kQ;
  const float e1 = static_cast<float>(q0 + size) / kQ;
  // A pixel belongs to the middle when its centre is at least `reach` from both edges. A box from
  // 0.5 to 10.5 with reach 2 gives l = 2 and r = 9, so the slices are [0, 2), [2, 9) and [9, 11).
  const int l = static_cast<int>(std::ceil(e0 + reach - 0.5f));
  const int r = static_cast<int>(std::floor(e1 - reach - 0.5f)) + 1;
  const bool split = r > l && static_cast<float>(size) / kQ >= 2.0f * reach + 2.0f;
  if (!split) {
    out[0] = {i0, i1, static_cast<std::int32_t>(q0 - static_cast<long>(i0) * kQ),
              static_cast<std::int32_t>(q0 + size - static_cast<long>(i0) * kQ), false};
    return 1;
  }
  out[0] = {i0, l, static_cast<std::int32_t>(q0 - static_cast<long>(i0) * kQ), ShapeKey::kFarQuarter, false};
  out[1] = {l, r, -ShapeKey::kFarQuarter, ShapeKey::kFarQuarter, true};
  out[2] = {r, i1, -ShapeKey::kFarQuarter, static_cast<std::int32_t>(q0 + size - static_cast<long>(r) * kQ), false};
  return 3;
}

int CoverSpans(float lo, float hi, int limit, Span out[3]) {
  // Clamping bounds the values before they become ints, yet leaves a span running off the target
  // reaching past its edge.
  lo = std::clamp(lo, -1.0f, static_cast<float>(limit) + 1.0f);
  hi = std::clamp(hi, -1.0f, static_cast<float>(limit) + 1.0f);
  if (!(hi > lo)) return 0;
  const int first = static_cast<int>(std::floor(lo));
  const int last = static_cast<int>(std::ceil(hi)) - 1;  // last pixel touched
  if (first == last) {
    out[0] = {first, first + 1, hi - lo};
    return 1;
  }
  int n = 0;
  // For 1.25 to 4.5 the head covers 0.75 of pixel 1, pixels 2 and 3 are full, and the tail covers
  // 0.5 of pixel 4.
  const float head = static_cast<float>(first + 1) - lo;
  const float tail = hi - static_cast<float>(last);
  const int fullFrom = head >= 1.0f ? first : first + 1;
  const int fullTo = tail >= 1.0f ? last + 1 : last;
  if (head < 1.0f) out[n++] = {first, first + 1, head};
  if (fullTo > fullFrom) out[n++] = {fullFrom, fullTo, 1.0f};
  if (tail < 1.0f) out[n++] = {last, last + 1, tail};
  return n;
}

int FillCore(long qx, long qy, long qw, long qh, std::int32_t qr, std::int32_t qo, SDL_Rect out[2]) {
  const float reach = std::max({static_cast<float>(qr) / kQ, static_cast<float>(qo) / kQ + 0.5f, 0.5f});
  const float ow = static_cast<float>(qo) / kQ;
  const float x0 = static_cast<float>(qx) / kQ, x1 = static_cast<float>(qx + qw) / kQ;
  const float y0 = static_cast<float>(qy) / kQ, y1 = static_cast<float>(qy + qh) / kQ;
  auto span = [](float lo, float hi, float in, int& a, int& b) {
    a = static_cast<int>(std::ceil(lo + in - 0.5f));
    b = static_cast<int>(std::floor(hi - in - 0.5f)) + 1;
  };
  int xl, xr, yt, yb, xi0, xi1, yi0, yi1;
  span(x0, x1, reach, xl, xr);
  span(y0, y1, reach, yt, yb);
  span(x0, x1, ow + 0.5f, xi0, xi1);
  span(y0, y1, ow + 0.5f, yi0, yi1);
  int n = 0;
  // The two arms overlap in the centre. A 10 x 6 box at the origin with radius 2 and outline 1
  // gives x 2 to 8 by y 1 to 5, and x 1 to 9 by y 2 to 4.
  if (xr > xl && yi1 > yi0) out[n++] = SDL_Rect{xl, yi0, xr - xl, yi1 - yi0};
  if (xi1 > xi0 && yb > yt) out[n++] = SDL_Rect{xi0, yt, xi1 - xi0, yb - yt};
  return n;
}

}  // namespace eng::sdl
