// Fills, sharp rectangles and rounded boxes (ellipses too): cached textures
// copied on whole pixels, big boxes in pieces, the rest as triangles.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/sdl/painter_impl.h"

namespace eng::sdl {

void Painter::Impl::FillArea(long x0, long y0, long x1, long y1, eng::Color c, eng::Color under) {
  x0 = std::max(x0, 0L);
  y0 = std::max(y0, 0L);
  x1 = std::min(x1, static_cast<long>(targetW));
  y1 = std::min(y1, static_cast<long>(targetH));
  if (under.a == 255) c = Over(c, under);  // even a clear run shows what lies beneath
  if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
  // Opaque fills of long rows are the fastest there is. Shorter rows and
  // translucent areas go as copies of a tile of the colour: the software
  // renderer fills short rows with streaming stores that cost several times
  // a plain copy, and blends a copied texture several times faster than a
  // filled rectangle.
  const bool tiled = c.a == 255 ? x1 - x0 < kLongRow : (x1 - x0) * (y1 - y0) >= kTileMinArea;
  if (dry) {
    if (tiled) Want(ShapeKey::Tile(kTileSide, c));
    return;
  }
  // How it is filled is decided by the whole area (a blended fill and a
  // blended copy may round apart); the pixels outside the clip are left
  // out, the tile being one colour all over.
  x0 = std::max(x0, static_cast<long>(drawn.x));
  y0 = std::max(y0, static_cast<long>(drawn.y));
  x1 = std::min(x1, static_cast<long>(drawn.x) + drawn.w);
  y1 = std::min(y1, static_cast<long>(drawn.y) + drawn.h);
  if (x1 <= x0 || y1 <= y0) return;
  Flush();
  if (tiled) {
    if (Picture* tile = ShapePicture(ShapeKey::Tile(kTileSide, c))) {
      for (long y = y0; y < y1; y += kTileSide)
        for (long x = x0; x < x1; x += kTileSide) {
          const int w = static_cast<int>(std::min<long>(kTileSide, x1 - x));
          const int h = static_cast<int>(std::min<long>(kTileSide, y1 - y));
          Copy(*tile, static_cast<int>(x), static_cast<int>(y), w, h);
        }
      return;
    }
  }
  const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  if (c.a == 255 && laterFrom >= 0 && (x1 - x0) * (y1 - y0) >= kCutFillArea) return FillUncovered(rect, c);
  FillRect(rect, c, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Painter::Impl::FillUncovered(const SDL_Rect& rect, eng::Color c) {
  const std::vector<SDL_Rect>& opaque = occlusion.opaque();
  laterCovers.clear();
  for (std::size_t k = static_cast<std::size_t>(laterFrom); k < laterTo && k < opaque.size(); ++k) {
    // Only covers of whole rows: the rows left are as long as the fill's
    // (short rows are slow to fill, see FillArea).
    SDL_Rect part;
    if (SDL_IntersectRect(&opaque[k], &rect, &part) && part.x == rect.x && part.w == rect.w)
      laterCovers.push_back(part);
  }
  if (laterCovers.empty()) return FillRect(rect, c, SDL_BLENDMODE_NONE);
  // An opaque fill leaves the same pixels in pieces as whole.
  occlusion.Uncovered(rect, laterCovers, uncovered);
  for (const SDL_Rect& piece : uncovered) FillRect(piece, c, SDL_BLENDMODE_NONE);
}

void Painter::Impl::FillRectCovered(float x0, float y0, float x1, float y1, eng::Color c) {
  Span cols[3];
  Span rows[3];
  const int nc = CoverSpans(x0, x1, targetW, cols);
  const int nr = CoverSpans(y0, y1, targetH, rows);
  if (nc == 0 || nr == 0) return;
  const long l = cols[0].from, t = rows[0].from, r = cols[nc - 1].to, b = rows[nr - 1].to;
  const eng::Color under = c.a < 255 ? Beneath(l, t, r, b) : eng::Color{0, 0, 0, 0};
  SDL_Rect core{0, 0, 0, 0};
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      const float a = c.a * rows[i].cover * cols[j].cover;
      if (rows[i].cover >= 1.0f && cols[j].cover >= 1.0f)
        core = {cols[j].from, rows[i].from, cols[j].to - cols[j].from, rows[i].to - rows[i].from};
      // Over a known backdrop every pixel is painted, the planning pass
      // having left the background out beneath it.
      if (a < 0.5f && under.a != 255) continue;
      FillArea(cols[j].from, rows[i].from, cols[j].to, rows[i].to,
               eng::Color{c.r, c.g, c.b, static_cast<Uint8>(std::min(255.0f, a + 0.5f))}, under);
    }
  if (under.a == 255)
    Opaque(l, t, r, b);
  else if (c.a == 255)
    Opaque(core);
  if (c.a == 255 || under.a == 255)
    Mark(l, t, r, b, &core, 1, c.a == 255 ? c : Over(c, under));
  else
    Mark(l, t, r, b);
}

void Painter::Impl::DrawBox(bool ellipse, float x0, float y0, float w, float h, float radius, eng::Color fill,
                            eng::Color outline, float outlineWidth) {
  const bool hasOutline = outline.a > 0 && outlineWidth > 0.0f;
  if (fill.a == 0 && !hasOutline) return;
  // Nothing of it on the target (or no sense in its numbers): nothing to do.
  if (!(x0 + w > -1.0f && y0 + h > -1.0f && x0 < targetW + 1.0f && y0 < targetH + 1.0f)) return;
  if (!ellipse) {
    // A box reaching far past the target shows only the edges near it:
    // its far ends are brought in, corners and all still off the target.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(w, h));
    const float keep = 2.0f * radius + std::max(outlineWidth, 0.0f) + 4.0f;
    const float l = std::max(x0, -keep);
    const float r = std::min(x0 + w, targetW + keep);
    const float t = std::max(y0, -keep);
    const float b = std::min(y0 + h, targetH + keep);
    x0 = l;
    y0 = t;
    w = r - l;
    h = b - t;
  }
  if (!(std::fabs(x0) < kMaxCoord && std::fabs(y0) < kMaxCoord && w < kMaxCoord && h < kMaxCoord)) {
    MeshBox(ellipse, x0, y0, w, h, radius, fill, outline, outlineWidth);
    return;
  }
  const long qx = RoundToLong(x0 * kQ);
  const long qy = RoundToLong(y0 * kQ);
  const long qw = RoundToLong(w * kQ);
  const long qh = RoundToLong(h * kQ);
  if (qw <= 0 || qh <= 0) return;
  const int ix0 = FloorDiv(qx, kQ);
  const int iy0 = FloorDiv(qy, kQ);
  const int ix1 = CeilDiv(qx + qw, kQ);
  const int iy1 = CeilDiv(qy + qh, kQ);
  if (OffTarget(ix0, iy0, ix1, iy1)) return;
  const auto qr =
      static_cast<std::int32_t>(ellipse ? 0 : std::clamp(RoundToLong(radius * kQ), 0L, std::min(qw, qh) / 2));
  const auto qo = static_cast<std::int32_t>(hasOutline ? std::max(1L, RoundToLong(outlineWidth * kQ)) : 0);
  const eng::Color under = Beneath(ix0, iy0, ix1, iy1);
  const long area = static_cast<long>(ix1 - ix0) * (iy1 - iy0);
  SDL_Rect core[2];
  const int cores = ellipse ? 0 : FillCore(qx, qy, qw, qh, qr, qo, core);
  bool drawn = false;
  if (!ellipse && area > kWholeBoxArea) drawn = DrawBoxSliced(qx, qy, qw, qh, qr, qo, fill, outline, under);
  if (!drawn && area <= kMaxTextureArea) {
    ShapeKey key =
        ShapeKey::Box(ellipse, ix1 - ix0, iy1 - iy0, static_cast<std::int32_t>(qx - static_cast<long>(ix0) * kQ),
                      static_cast<std::int32_t>(qx + qw - static_cast<long>(ix0) * kQ),
                      static_cast<std::int32_t>(qy - static_cast<long>(iy0) * kQ),
                      static_cast<std::int32_t>(qy + qh - static_cast<long>(iy0) * kQ), qr, qo, fill, outline);
    if (under.a == 255) key = key.Over(under);
    if (dry) {
      Want(key);
      drawn = true;
    } else if (Picture* t = ShapePicture(key)) {
      Copy(*t, ix0, iy0, key.w, key.h);
      drawn = true;
    }
  }
  if (!drawn) {
    // Too big to cache, or no texture: the triangle geometry, over what
    // the planning pass expected beneath.
    if (under.a == 255) FillArea(ix0, iy0, ix1, iy1, under);
    if (!dry) MeshBox(ellipse, x0, y0, w, h, radius, fill, outline, outlineWidth);
    if (under.a == 255) Opaque(ix0, iy0, ix1, iy1);
    Mark(ix0 - 1, iy0 - 1, ix1 + 1, iy1 + 1);
    return;
  }
  if (under.a == 255) {
    Opaque(ix0, iy0, ix1, iy1);
  } else if (fill.a == 255) {
    for (int k = 0; k < cores; ++k) Opaque(core[k]);
  }
  if (fill.a == 255 || under.a == 255)
    Mark(ix0, iy0, ix1, iy1, core, cores, fill.a == 255 ? fill : Over(fill, under));
  else
    Mark(ix0, iy0, ix1, iy1);
}

void Painter::Impl::MeshBox(bool ellipse, float x0, float y0, float w, float h, float radius, eng::Color fill,
                            eng::Color outline, float outlineWidth) {
  const SDL_FPoint c{x0 + w * 0.5f, y0 + h * 0.5f};
  const float ow = outline.a > 0 ? outlineWidth : 0.0f;
  if (ellipse)
    mesh.AddEllipse(c, w, h, fill, outline, ow);
  else
    mesh.AddRoundedRect(c, w, h, radius, fill, outline, ow);
}

bool Painter::Impl::DrawBoxSliced(long qx, long qy, long qw, long qh, std::int32_t qr, std::int32_t qo, eng::Color fill,
                                  eng::Color outline, eng::Color under) {
  // Past this many pixels from an edge the shape no longer depends on the
  // other axis.
  const float reach = std::max({static_cast<float>(qr) / kQ, static_cast<float>(qo) / kQ + 0.5f, 0.5f});
  Slice xs[3];
  Slice ys[3];
  const int nx = SliceAxis(qx, qw, reach, xs);
  const int ny = SliceAxis(qy, qh, reach, ys);
  if (nx == 1 && ny == 1) return false;
  long corners = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      if (!xs[i].middle && !ys[j].middle) corners += static_cast<long>(xs[i].to - xs[i].from) * (ys[j].to - ys[j].from);
  if (corners > kMaxTextureArea) return false;
  auto key = [&](const Slice& x, const Slice& y) {
    return ShapeKey::Box(false, x.to - x.from, y.to - y.from, x.lo, x.hi, y.lo, y.hi, qr, qo, fill, outline);
  };
  if (dry) {
    if (planning)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          if (!xs[i].middle && !ys[j].middle && xs[i].to > xs[i].from && ys[j].to > ys[j].from)
            Want(under.a == 255 ? key(xs[i], ys[j]).Over(under) : key(xs[i], ys[j]));
    return true;
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Slice& x = xs[i];
      const Slice& y = ys[j];
      if (x.to <= x.from || y.to <= y.from) continue;
      if (x.middle && y.middle) {
        FillArea(x.from, y.from, x.to, y.to, ShadeBoxPixel(key(x, y), 0, 0), under);
      } else if (x.middle || y.middle) {
        // Runs across the middle stretch: one per row (or column) of the
        // ends, rows of one colour merged.
        const ShapeKey k = key(x, y);
        const Slice& along = x.middle ? y : x;
        const int n = along.to - along.from;
        int runStart = 0;
        eng::Color runColor = ShadeBoxPixel(k, 0, 0);
        for (int p = 1; p <= n; ++p) {
          const eng::Color c = p < n ? (x.middle ? ShadeBoxPixel(k, 0, p) : ShadeBoxPixel(k, p, 0)) : eng::Color{};
          if (p < n && c == runColor) continue;
          if (x.middle)
            FillArea(x.from, y.from + runStart, x.to, y.from + p, runColor, under);
          else
            FillArea(x.from + runStart, y.from, x.from + p, y.to, runColor, under);
          runStart = p;
          runColor = c;
        }
      } else {
        const ShapeKey k = under.a == 255 ? key(x, y).Over(under) : key(x, y);
        if (Picture* t = ShapePicture(k)) {
          Copy(*t, x.from, y.from, x.to - x.from, y.to - y.from);
        } else if (under.a == 255) {
          FillArea(x.from, y.from, x.to, y.to, under);  // as the planning pass expected
        }
      }
    }
  return true;
}

}  // namespace eng::sdl
