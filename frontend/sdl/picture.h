#pragma once
#include <cstdint>
#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

// Opaque textures carry one spare column before their pixels, and are copied
// from column kOpaqueMargin on. The software renderer copies rows that start
// 16-byte aligned with streaming stores, several times slower than a plain
// copy for rows that end within a cache line; the offset keeps it on the
// plain copy.
constexpr int kOpaqueMargin = 1;

// A texture from straight-alpha pixels (w x h, rows from the top), drawn
// unfiltered, blended or (opaque) copied; opaque ones are w + kOpaqueMargin
// wide. Null when the renderer cannot make one.
SDL_Texture* MakeTexture(SDL_Renderer* r, std::uint32_t sdlFormat, int w, int h, const std::uint32_t* pixels,
                         bool opaque = false);

// A cached picture (a shape, a string in one colour): the pixels the painter
// made, kept as they are, or a texture made from them. A frame painted in
// bands reads the pixels straight, so a picture is made a texture only when
// the renderer itself draws it; the pixels then go. Never both at once.
class Picture {
 public:
  // Room for w x h pixels, which start at Start(buffer, opaque): an opaque
  // picture's rows sit a pixel in, as in its texture (see kOpaqueMargin).
  static std::unique_ptr<std::uint32_t[]> Alloc(int w, int h, bool opaque);
  static std::uint32_t* Start(const std::unique_ptr<std::uint32_t[]>& buffer, bool opaque) {
    return buffer.get() + (opaque ? kOpaqueMargin : 0);
  }
  // A picture of the pixels in `buffer` (from Alloc, in `sdlFormat`): kept
  // as they are (asPixels), else made a texture on r now (an empty picture
  // when r cannot make one).
  static Picture Make(SDL_Renderer* r, std::uint32_t sdlFormat, int w, int h, bool opaque,
                      std::unique_ptr<std::uint32_t[]> buffer, bool asPixels);

  Picture() = default;
  ~Picture() { Drop(); }
  Picture(Picture&& o) noexcept;
  Picture& operator=(Picture&& o) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool empty() const { return !texture_ && !pixels_; }
  // The texture, made from the pixels on r the first time (null when r
  // cannot make one; the pixels are kept then).
  SDL_Texture* Texture(SDL_Renderer* r);
  bool hasTexture() const { return texture_ != nullptr; }
  // The first pixel while there is no texture (rows of w, w * 4 bytes
  // apart), else null.
  const std::uint32_t* pixels() const { return pixels_ ? Start(pixels_, opaque_) : nullptr; }
  int w() const { return w_; }
  int h() const { return h_; }
  bool opaque() const { return opaque_; }
  std::uint32_t format() const { return format_; }

 private:
  // Frees both forms, once a frame being kept has been painted (it may
  // still copy them).
  void Drop();

  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<std::uint32_t[]> pixels_;
  int w_ = 0;
  int h_ = 0;
  std::uint32_t format_ = 0;
  bool opaque_ = false;
};

}  // namespace eng::sdl
