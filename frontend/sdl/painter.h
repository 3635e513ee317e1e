#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/log.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;

namespace eng::sdl {

// Paints a DrawList with an SDL renderer. Shapes and strokes are rasterised
// once with exact edge coverage into cached textures and copied on whole
// pixels (big rounded boxes as corner pieces plus filled runs); sharp
// rectangles are filled directly; text is rasterised with the bundled font at
// its on-screen size. Only shapes too big to cache go through the renderer's
// triangle geometry.
//
// Text sizes are the font's pixel size (em height). A text item's anchor is
// its left edge, centre or right edge (align), and the vertical middle of its
// capital letters, so digits sit centred on their anchor.
class Painter {
 public:
  explicit Painter(eng::Log& log);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Opens the bundled fonts; a missing/unreadable font logs one error line
  // naming the file. When one style is missing the other stands in for it;
  // with neither, text is skipped. Returns false when a font could not be read.
  bool LoadFonts(const std::string& regularTtf, const std::string& boldTtf);

  // Paints the list onto the renderer's current target. Device screen pixel
  // (x, y-up) maps to target pixel (offsetX + x*scale, offsetY + (screenH - y)*scale).
  // The list's clear colour is not painted (the caller clears).
  void Paint(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY);

  // Paints the whole device screen: its background (the list's clear colour)
  // and then the list, clipped to the device screen. Over an opaque
  // background, knowing what lies beneath allows shortcuts that leave the
  // same picture: what an opaque full-screen rectangle hides is skipped; a
  // translucent full-screen veil is folded into the colours beneath it; an
  // item over one known colour is composited over it ahead of time and
  // copied unblended; and the background is filled only where no item will
  // cover it with opaque colour.
  //
  // With `clip`, only the target pixels inside it change, and they become
  // what a whole paint would leave there: the items are planned in order,
  // so the shortcuts take the same turns; items that miss the clip are not
  // drawn. With `bounds` too (every item's, as Bounds gives them), only the
  // items that draw in the clip and, before each of them, those that meet
  // it are gone through: the rest cannot change what the shortcuts do there.
  //
  // With `target`, the surface a software renderer draws on, a big paint is
  // kept and then painted in bands on several cores (the same picture).
  void PaintScreen(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY,
                   const SDL_Rect* clip = nullptr, const std::vector<SDL_Rect>* bounds = nullptr,
                   SDL_Surface* target = nullptr);

  // How many bands a paint onto a target surface goes in: 0 (the default)
  // as many as pay for the size painted, 1 none, more that many whatever
  // the size.
  void SetBands(int bands);

  // The target pixels the item can change, with a margin (empty when it
  // draws nothing a size could be known of).
  SDL_Rect Bounds(const eng::DrawItem& d, float scale, float offsetX, float offsetY, float screenH);

  // The SDL pixel format (32-bit with alpha) textures are made in. The
  // target's own format lets the software renderer copy without converting.
  // Drops the cached textures.
  void SetPixelFormat(std::uint32_t sdlPixelFormat);

  // Cached textures belong to one renderer: call this before that renderer
  // is destroyed. Painting with another renderer also drops them.
  void ReleaseTextures();

  // Bound of the rendered-string cache (least recently used go first).
  static constexpr std::size_t kMaxCachedTexts = 512;
  // Bound of the shape-texture cache (least recently used go first).
  static constexpr std::size_t kMaxCachedShapes = 2048;

  struct Stats {
    std::uint64_t textRenders = 0;  // strings rasterised (cache misses)
    std::uint64_t textHits = 0;     // strings drawn from the cache
    std::size_t cachedTexts = 0;
    std::size_t cachedFonts = 0;
    std::uint64_t shapeRenders = 0;  // shape textures rasterised (misses)
    std::uint64_t shapeHits = 0;     // shape textures reused
    std::size_t cachedShapes = 0;
    std::size_t shapeBytes = 0;
  };
  Stats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One whole frame as a window shows it: the target cleared to `bars` (where
// the device screen leaves any bars), the device screen filled with the
// list's clear colour at (offsetX, offsetY), then the list painted, clipped
// to the device screen. `target`: as for PaintScreen.
void PaintFrame(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX, float offsetY,
                eng::Color bars, SDL_Surface* target = nullptr);

}  // namespace eng::sdl
