/*
 * Turns pixel buffers into SDL textures and moves cached pictures between their two forms. A
 * buffer comes from Alloc, is filled from Start on, and goes to Make, which keeps it or uploads it
 * at once. Kept pixels are uploaded by the first call to Texture.
 */
#include "frontend/sdl/picture.h"

#include <SDL.h>

#include <utility>

#include "frontend/sdl/paint_bands.h"

namespace eng::sdl {

SDL_Texture* MakeTexture(SDL_Renderer* r, std::uint32_t sdlFormat, int w, int h, const std::uint32_t* pixels,
                         bool opaque) {
  if (w <= 0 || h <= 0) return nullptr;
  const int margin = opaque ? kOpaqueMargin : 0;
  // The software renderer's streaming textures are the same surfaces as its
  // static ones, and their pixels can be reached for painting in bands.
  const int access = IsSoftwareRenderer(r) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* t = SDL_CreateTexture(r, sdlFormat, access, w + margin, h);
  if (!t) return nullptr;
  // The spare column stays unwritten: an opaque picture 10 wide gets a texture 11 wide, with its
  // pixels in columns 1 to 10.
  const SDL_Rect area{margin, 0, w, h};
  if (SDL_UpdateTexture(t, &area, pixels, w * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Drawn at its own size on whole pixels: no filtering wanted.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

std::unique_ptr<std::uint32_t[]> Picture::Alloc(int w, int h, bool opaque) {
  // The margin is one pixel for the whole buffer, not one a row: 10 x 3 opaque takes 31.
  const std::size_t n = static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0);
  // Every pixel is written by whoever fills it: not cleared here.
  return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[n + (opaque ? kOpaqueMargin : 0)]);
}

Picture Picture::Make(SDL_Renderer* r, std::uint32_t sdlFormat, int w, int h, bool opaque,
                      std::unique_ptr<std::uint32_t[]> buffer, bool asPixels) {
  Picture p;
  if (w <= 0 || h <= 0 || !buffer) return p;
  p.w_ = w;
  p.h_ = h;
  p.format_ = sdlFormat;
  p.opaque_ = opaque;
  if (asPixels) {
    p.pixels_ = std::move(buffer);
  } else {
    // SDL copies the pixels during the upload, so the buffer can be freed when this returns.
    p.texture_ = MakeTexture(r, sdlFormat, w, h, Start(buffer, opaque), opaque);
    if (!p.texture_) return Picture{};
  }
  return p;
}

// The raw texture pointer must be cleared in the source, or both pictures would release it.
Picture::Picture(Picture&& o) noexcept
    : texture_(std::exchange(o.texture_, nullptr)),
      pixels_(std::move(o.pixels_)),
      w_(o.w_),
      h_(o.h_),
      format_(o.format_),
      opaque_(o.opaque_) {}

Picture& Picture::operator=(Picture&& o) noexcept {
  // Without this test, Drop would release the very picture being assigned.
  if (this == &o) return *this;
  Drop();
  texture_ = std::exchange(o.texture_, nullptr);
  pixels_ = std::move(o.pixels_);
  w_ = o.w_;
  h_ = o.h_;
  format_ = o.format_;
  opaque_ = o.opaque_;
  return *this;
}

SDL_Texture* Picture::Texture(SDL_Renderer* r) {
  if (texture_ || !pixels_) return texture_;
  texture_ = MakeTexture(r, format_, w_, h_, Start(pixels_, opaque_), opaque_);
  // The pixels go only after the upload succeeded, so a failed call can be tried again.
  if (texture_) DropPixels(std::move(pixels_));
  return texture_;
}

void Picture::Drop() {
  DropTexture(std::exchange(texture_, nullptr));
  DropPixels(std::move(pixels_));
}

}  // namespace eng::sdl
