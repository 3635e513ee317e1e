// Where an item can leave pixels: what a partial repaint must cover when the
// item changes, appears or goes.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/sdl/painter_impl.h"

namespace eng::sdl {

namespace {

// Rounding, exact edge coverage and whole-pixel placement all stay within this.
constexpr float kMargin = 2.0f;

SDL_Rect Around(float x0, float y0, float x1, float y1) {
  const float big = kMaxCoord;
  // A NaN or infinite edge has no defined conversion to int, so the answer is the whole range,
  // -2^20 to 2^20 on both axes: a repaint then covers too much, not too little.
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
    return SDL_Rect{-static_cast<int>(big), -static_cast<int>(big), 2 * static_cast<int>(big),
                    2 * static_cast<int>(big)};
  // Cutting to ±2^20 before the casts keeps them defined, and r - l can't exceed 2^21. Flooring
  // the low edges and ceiling the high ones only widens: x from 10.3 to 20.6 gives 8 to 23, so w
  // is 15.
  auto cut = [big](float v) { return std::clamp(v, -big, big); };
  const int l = static_cast<int>(std::floor(cut(x0 - kMargin)));
  const int t = static_cast<int>(std::floor(cut(y0 - kMargin)));
  const int r = static_cast<int>(std::ceil(cut(x1 + kMargin)));
  const int b = static_cast<int>(std::ceil(cut(y1 + kMargin)));
  return SDL_Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

}  // namespace

SDL_Rect Painter::Impl::Bounds(const eng::DrawItem& d, float scale, float offsetX, float offsetY, float screenH) {
  // Device y runs up and target y down, so y = screenH lands on offsetY.
  auto toTarget = [&](eng::Vec2 p) { return SDL_FPoint{offsetX + p.x * scale, offsetY + (screenH - p.y) * scale}; };
  switch (d.kind) {
    case eng::DrawItem::Kind::Shape: {
      // The outline lies inside the box.
      const SDL_FPoint c = toTarget(d.a);
      // The absolute value gives a negative size the same box as a positive one.
      const float w = std::fabs(d.w * scale) * 0.5f;
      const float h = std::fabs(d.h * scale) * 0.5f;
      return Around(c.x - w, c.y - h, c.x + w, c.y + h);
    }
    case eng::DrawItem::Kind::Line: {
      const SDL_FPoint a = toTarget(d.a);
      const SDL_FPoint b = toTarget(d.b);
      // Caps reach a radius past the end points; the raster adds a pixel.
      const float e = std::max({d.wa, d.wb, 0.0f}) * scale * 0.5f + 1.0f;
      return Around(std::min(a.x, b.x) - e, std::min(a.y, b.y) - e, std::max(a.x, b.x) + e, std::max(a.y, b.y) + e);
    }
    case eng::DrawItem::Kind::Text: {
      // Measured as DrawItem places it.
      TextKeyView key;
      if (!KeyOf(d, scale, key)) return SDL_Rect{0, 0, 0, 0};
      // The size is that of the rendered string, so measuring goes through the text cache under
      // the key RenderTextsAhead also builds.
      const TextEntry* e = text.Get(key, false);
      if (!e || e->mask.empty()) return SDL_Rect{0, 0, 0, 0};
      const SDL_FPoint anchor = toTarget(d.a);
      float x = anchor.x;
      // x stays unrounded here, the margin taking up the difference: an anchor at 100 with e->w 31
      // starts at 84.5, giving columns 82 to 118.
      if (d.align == eng::Align::Center) x -= e->w * 0.5f;
      if (d.align == eng::Align::Right) x -= static_cast<float>(e->w);
      const float top = std::round(anchor.y) - static_cast<float>(e->top);
      return Around(x, top, x + static_cast<float>(e->w), top + static_cast<float>(e->h));
    }
  }
  return SDL_Rect{0, 0, 0, 0};
}

// On false the key is left as it was. On true it views d.text, so it must not outlive the item.
bool Painter::Impl::KeyOf(const eng::DrawItem& d, float scale, TextKeyView& key) {
  if (d.text.empty()) return false;
  const float pxf = d.size * scale;
  // Written as a negation so that a NaN size is refused too.
  if (!(pxf >= 1.0f)) return false;
  const int px = std::min(kMaxPixelSize, static_cast<int>(RoundToLong(pxf)));
  // 0 stands for no wrapping, so a positive width that rounds to 0, such as 0.3 pixels, is raised
  // to 1 to stay wrapped.
  const int wrap = d.wrapWidth > 0.0f ? std::max(1, static_cast<int>(RoundToLong(d.wrapWidth * scale))) : 0;
  key = TextKeyView{d.text, px, d.bold, wrap, static_cast<int>(d.align)};
  return true;
}

void Painter::Impl::RenderTextsAhead(const eng::DrawList& list, std::size_t first, float scale,
                                     const ClipReach* reach) {
  aheadKeys.clear();
  auto ahead = [&](std::size_t i) {
    const eng::DrawItem& d = list.items[i];
    TextKeyView key;
    // KeyOf comes last because it fills the key that is pushed; fully transparent texts are passed
    // over before that.
    if (d.kind == eng::DrawItem::Kind::Text && d.color.a != 0 && KeyOf(d, scale, key)) aheadKeys.push_back(key);
  };
  // The items in reach are taken as they come, without a check against first.
  if (reach) {
    for (std::size_t i : reach->items()) ahead(i);
  } else {
    for (std::size_t i = first; i < list.items.size(); ++i) ahead(i);
  }
  text.RenderAhead(aheadKeys, PaintHelpers());
  // The keys view strings in the list, so none are kept past this call.
  aheadKeys.clear();
}

SDL_Rect Painter::Bounds(const eng::DrawItem& d, float scale, float offsetX, float offsetY, float screenH) {
  return impl_->Bounds(d, scale, offsetX, offsetY, screenH);
}

}  // namespace eng::sdl
