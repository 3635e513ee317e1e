#pragma once
#include <SDL.h>

#include <cstdint>

#include "frontend/sdl/shape_cache.h"

// Whole-pixel arithmetic for shapes placed to a quarter pixel: how a box or
// an upright rectangle falls on the pixel grid.
namespace eng::sdl {

constexpr int kQ = kSubpixel;

inline int FloorDiv(long a, int b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }
inline int CeilDiv(long a, int b) { return -FloorDiv(-a, b); }

// One axis of a box cut for drawing: the pixels [from, to) and the box's
// edges in quarter pixels from `from` (far edges stay far). The middle slice
// of a long axis is the same all along.
struct Slice {
  int from, to;
  std::int32_t lo, hi;
  bool middle;
};

// Cuts [q0, q0 + size) (quarter pixels) where the shape is the same all
// along between its ends: `reach` pixels from either edge.
int SliceAxis(long q0, long size, float reach, Slice out[3]);

// Pixel spans of [lo, hi) along one axis and how much of each they cover: a
// partly covered first pixel, the fully covered run, a partly covered last
// pixel (a span within one pixel is a single partial one).
struct Span {
  int from, to;  // pixels [from, to)
  float cover;
};
int CoverSpans(float lo, float hi, int limit, Span out[3]);

// The pure-fill pixels of a rounded box (quarter pixels): a cross, its
// arms between the corners. Past `reach` from both ends of one axis the
// box depends only on the other, and there pixels a full outline width in
// from both edges are fill alone.
int FillCore(long qx, long qy, long qw, long qh, std::int32_t qr, std::int32_t qo, SDL_Rect out[2]);

}  // namespace eng::sdl
