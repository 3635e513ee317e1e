#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng::sdl {

// Destroys a texture, or, while a frame is being kept by PaintBands on this
// thread, once that frame is painted: a texture the caches drop in the
// middle of a frame may still be copied by it.
void DropTexture(SDL_Texture* t);
// The same for a picture's pixels (see Picture).
void DropPixels(std::unique_ptr<std::uint32_t[]> pixels);

// Whether `r` is SDL's software renderer: its textures' and target's pixels
// are memory the painter can reach.
bool IsSoftwareRenderer(SDL_Renderer* r);

// A frame's drawing kept as a list of operations (copies of textures, filled
// rectangles, triangle meshes), then painted in horizontal bands side by side
// on the paint helpers: one core cannot write a big frame in time. Every band
// has SDL state of its own over the target's pixels (surface headers, a
// software renderer) and draws the operations that meet its rows, in their
// order, clipped to those rows, with the same SDL calls the software renderer
// makes: the picture is the same to the pixel.
//
// Only for a software renderer drawing onto `target`, whose textures are
// streaming (their pixels can be reached); anything else is drawn as kept,
// with the renderer itself, on the calling thread.
class PaintBands {
 public:
  PaintBands() = default;
  ~PaintBands();
  PaintBands(const PaintBands&) = delete;
  PaintBands& operator=(const PaintBands&) = delete;

  // How many bands a frame painted within `painted` gets by default (1:
  // not worth banding).
  static int Auto(const SDL_Rect& painted);
  // Starts keeping a frame that `r` draws onto `target`, within `painted`,
  // in `bands` bands. False (nothing kept) when the target does not allow it.
  bool Start(SDL_Renderer* r, SDL_Surface* target, const SDL_Rect& painted, int bands);
  bool keeping() const { return keeping_; }

  // What the renderer would draw now, kept.
  void Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst);
  // A copy of pixels that are no texture's (w x h in `format`, rows `pitch`
  // bytes apart), as the renderer would copy a texture made of them with
  // blend mode `mode`. They must stay until the frame is painted.
  void CopyPixels(const std::uint32_t* pixels, int w, int h, int pitch, std::uint32_t format, SDL_BlendMode mode,
                  const SDL_Rect& src, const SDL_Rect& dst);
  void Fill(const SDL_Rect& rect, eng::Color c, SDL_BlendMode mode);
  void Geometry(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

  // Paints what was kept, band by band, and stops keeping.
  void Finish();
  // What the caches drop while a frame is kept, freed once it is painted.
  struct Dropped {
    std::vector<SDL_Texture*> textures;
    std::vector<std::unique_ptr<std::uint32_t[]>> pixels;
  };
  // Frees the bands' SDL state (kept between frames for the same target).
  void Release();

 private:
  struct Op {
    enum class Kind : std::uint8_t { Copy, Fill, Geometry };
    Kind kind;
    SDL_BlendMode mode;
    SDL_Rect area;         // the pixels it may change
    SDL_Rect src;          // Copy: the texture's part
    SDL_Texture* texture;  // Copy: null for pixels of no texture
    void* pixels;          // Copy: the texture's pixels
    int pitch;
    int texW;
    int texH;
    std::uint32_t format;
    eng::Color colour;  // Fill; Copy: the texture's colour and alpha mods
    std::size_t first;  // Geometry: its vertices and indices
    std::size_t vertexCount;
    std::size_t indexFirst;
    std::size_t indexCount;
  };
  // One band's SDL state.
  struct Canvas {
    SDL_Surface* blits = nullptr;  // over the whole target, for copies
    SDL_Surface* drawn = nullptr;  // the same pixels, the renderer's
    SDL_Renderer* renderer = nullptr;
    // Re-pointed at each copy's texture: unblended, blended.
    SDL_Surface* source[2] = {nullptr, nullptr};
    std::uint32_t sourceFormat = 0;
  };
  bool Fit(SDL_Surface* target, std::size_t bands);
  static bool MakeCanvas(Canvas& c, SDL_Surface* target);
  static void FreeCanvas(Canvas& c);
  bool Source(Canvas& c, std::uint32_t format);
  void PaintBand(std::size_t band);
  void PaintDirect();
  // The texture a copy draws through the renderer.
  SDL_Texture* TextureOf(const Op& op);

  bool keeping_ = false;
  bool direct_ = false;  // a texture's pixels could not be reached
  SDL_Renderer* renderer_ = nullptr;
  SDL_Rect painted_{0, 0, 0, 0};
  std::size_t bands_ = 0;
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Dropped dropped_;
  std::vector<Canvas> canvases_;
  // The target the canvases are made over.
  void* pixels_ = nullptr;
  int w_ = 0;
  int h_ = 0;
  int pitch_ = 0;
  std::uint32_t format_ = 0;
};

}  // namespace eng::sdl
