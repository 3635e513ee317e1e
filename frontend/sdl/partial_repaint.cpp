#include "frontend/sdl/partial_repaint.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "frontend/sdl/painter.h"
#include "frontend/sdl/shown_frame.h"

namespace eng::sdl {

namespace {

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

}  // namespace

PartialRepaint::~PartialRepaint() { ReleaseTexture(); }

void PartialRepaint::ReleaseTexture() {
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  owner_ = nullptr;
  direct_ = false;
  valid_ = false;
}

bool PartialRepaint::Fresh(SDL_Renderer* r, int w, int h) {
  if (owner_ == r && w == w_ && h == h_ && (direct_ || frame_)) return false;
  ReleaseTexture();
  SDL_RendererInfo info;
  direct_ = keep_ == Keep::Auto && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!direct_) {
    frame_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) return true;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  }
  owner_ = r;
  w_ = w;
  h_ = h;
  return true;
}

bool PartialRepaint::SameAs(const eng::DrawItem& kept, const eng::DrawItem& now) const {
  return SameLooks(kept, now) && now.text == kept.text;
}

void PartialRepaint::Remember(const eng::DrawList& list) {
  // The list's texts live in components that change in place: copies.
  items_.assign(list.items.begin(), list.items.end());
  textAt_.clear();
  texts_.clear();
  for (const eng::DrawItem& d : list.items) {
    textAt_.push_back(texts_.size());
    texts_.append(d.text);
  }
  for (std::size_t k = 0; k < items_.size(); ++k)
    items_[k].text = std::string_view(texts_).substr(textAt_[k], list.items[k].text.size());
  bounds_.swap(newBounds_);
  clear_ = list.clear;
  screenW_ = list.screenW;
  screenH_ = list.screenH;
}

void PartialRepaint::AddBox(const SDL_Rect& b) {
  SDL_Rect box;
  if (!SDL_IntersectRect(&b, &device_, &box)) return;
  // Merge it with a box it touches, then boxes that came to touch.
  repainted_.push_back(box);
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < repainted_.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < repainted_.size() && !merged; ++j) {
        const SDL_Rect u = Union(repainted_[i], repainted_[j]);
        if (SDL_HasIntersection(&repainted_[i], &repainted_[j]) ||
            Area(u) <= Area(repainted_[i]) + Area(repainted_[j])) {
          repainted_[i] = u;
          repainted_.erase(repainted_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
  if (repainted_.size() <= kMaxBoxes) return;
  // Too many: the pair that grows least goes together.
  std::size_t bi = 0, bj = 1;
  long best = -1;
  for (std::size_t i = 0; i < repainted_.size(); ++i)
    for (std::size_t j = i + 1; j < repainted_.size(); ++j) {
      const long growth = Area(Union(repainted_[i], repainted_[j])) - Area(repainted_[i]) - Area(repainted_[j]);
      if (best < 0 || growth < best) {
        best = growth;
        bi = i;
        bj = j;
      }
    }
  repainted_[bi] = Union(repainted_[bi], repainted_[bj]);
  repainted_.erase(repainted_.begin() + static_cast<std::ptrdiff_t>(bj));
}

void PartialRepaint::Paint(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX,
                           float offsetY, eng::Color bars) {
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
  newBounds_.clear();
  for (const eng::DrawItem& d : list.items)
    newBounds_.push_back(painter.Bounds(d, scale, offsetX, offsetY, list.screenH));
  device_ = SDL_Rect{static_cast<int>(std::lround(offsetX)), static_cast<int>(std::lround(offsetY)),
                     static_cast<int>(std::lround(list.screenW * scale)),
                     static_cast<int>(std::lround(list.screenH * scale))};
  bool full = fresh || !valid_ || scale != scale_ || offsetX != offsetX_ || offsetY != offsetY_ || !(bars == bars_) ||
              !(list.clear == clear_) || list.screenW != screenW_ || list.screenH != screenH_;
  repainted_.clear();
  if (!full) {
    // Items are matched in order, as a diff matches lines: a pixel outside
    // every unmatched item's box is covered by the same items in the same
    // order as before, so it is as it was.
    const std::vector<eng::DrawItem>& now = list.items;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < items_.size() && j < now.size()) {
      if (SameAs(items_[i], now[j])) {
        ++i;
        ++j;
        continue;
      }
      std::size_t added = 0;
      std::size_t gone = 0;
      for (std::size_t k = 1; k <= kLookAhead && !added && !gone; ++k) {
        if (j + k < now.size() && SameAs(items_[i], now[j + k]))
          added = k;
        else if (i + k < items_.size() && SameAs(items_[i + k], now[j]))
          gone = k;
      }
      if (added) {
        for (; added > 0; --added) AddBox(newBounds_[j++]);
      } else if (gone) {
        for (; gone > 0; --gone) AddBox(bounds_[i++]);
      } else {
        AddBox(bounds_[i++]);
        AddBox(newBounds_[j++]);
      }
    }
    for (; i < items_.size(); ++i) AddBox(bounds_[i]);
    for (; j < now.size(); ++j) AddBox(newBounds_[j]);
    long area = 0;
    for (const SDL_Rect& b : repainted_) area += Area(b);
    full = static_cast<double>(area) > kFullShare * static_cast<double>(Area(device_));
  }
  if (frame_) SDL_SetRenderTarget(r, frame_);
  if (full) {
    repainted_.assign(1, SDL_Rect{0, 0, w, h});
    PaintFrame(r, painter, list, scale, offsetX, offsetY, bars);
  } else {
    for (const SDL_Rect& b : repainted_) painter.PaintScreen(r, list, scale, offsetX, offsetY, &b);
  }
  lastFull_ = full;
  if (frame_) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, frame_, nullptr, nullptr);
  }
  scale_ = scale;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  bars_ = bars;
  Remember(list);
  valid_ = true;
}

}  // namespace eng::sdl
