#include "frontend/sdl/partial_repaint.h"

#include <algorithm>

#include "frontend/sdl/paint_bands.h"
#include "frontend/sdl/painter.h"

namespace eng::sdl {

PartialRepaint::~PartialRepaint() { ReleaseTexture(); }

void PartialRepaint::ReleaseTexture() {
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  owner_ = nullptr;
  direct_ = false;
  diff_.Forget();
}

bool PartialRepaint::Fresh(SDL_Renderer* r, int w, int h) {
  if (owner_ == r && w == w_ && h == h_ && (direct_ || frame_)) return false;
  ReleaseTexture();
  direct_ = keep_ == Keep::Auto && IsSoftwareRenderer(r);
  if (!direct_) {
    // No alpha channel: the frame is opaque, and the software blend rounds an
    // opaque pixel's alpha down to 253 or 254 where translucent edges (the
    // rounded corners of a box) are blended onto it, by how many were blended
    // rather than composited, which differs between a whole paint and one in
    // part.
    frame_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) return true;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  }
  owner_ = r;
  w_ = w;
  h_ = h;
  return true;
}

void PartialRepaint::Paint(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX,
                           float offsetY, eng::Color bars, SDL_Surface* target) {
  int w = 0;
  int h = 0;
  SDL_SetRenderTarget(r, nullptr);
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const bool fresh = Fresh(r, w, h);
  if (!frame_ && !direct_) {
    // No texture to keep the frame in: every frame in full, straight on.
    PaintFrame(r, painter, list, scale, offsetX, offsetY, bars);
    return;
  }
  if (fresh) diff_.Forget();
  // Only straight onto the output are the target's pixels the ones painted.
  if (!direct_) target = nullptr;
  // Only the items that changed are measured; the rest keep their boxes.
  auto measure = [&](std::size_t k) {
    const SDL_Rect b = painter.Bounds(list.items[k], scale, offsetX, offsetY, list.screenH);
    return frontend::PixelBox{b.x, b.y, b.w, b.h};
  };
  const frontend::RepaintDiff::Plan& plan = diff_.Diff(list, measure, {scale, offsetX, offsetY, bars});
  const bool full = plan.full;
  repainted_.clear();
  if (frame_) SDL_SetRenderTarget(r, frame_);
  if (full) {
    repainted_.assign(1, SDL_Rect{0, 0, w, h});
    PaintFrame(r, painter, list, scale, offsetX, offsetY, bars, target);
  } else {
    for (const frontend::PixelBox& b : plan.boxes) repainted_.push_back(SDL_Rect{b.x, b.y, b.w, b.h});
    bounds_.clear();
    for (const frontend::PixelBox& b : diff_.bounds()) bounds_.push_back(SDL_Rect{b.x, b.y, b.w, b.h});
    for (const SDL_Rect& b : repainted_) painter.PaintScreen(r, list, scale, offsetX, offsetY, &b, &bounds_, target);
  }
  lastFull_ = full;
  if (frame_) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, frame_, nullptr, nullptr);
  }
  diff_.Shown();
}

}  // namespace eng::sdl
