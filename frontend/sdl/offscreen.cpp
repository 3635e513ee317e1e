#include "frontend/sdl/offscreen.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frontend/sdl/lazy_libs.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/png_file.h"

namespace eng::sdl {

namespace {

// Largest frame we agree to draw: well above any phone or tablet screen, and
// small enough that a mistyped size cannot exhaust memory.
constexpr int kMaxSide = 8192;

// Frames are drawn in the byte order of eng::Color, so reading one back is a
// plain copy.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGBA32;
static_assert(sizeof(eng::Color) == 4);

// Copies n pixels, alpha set to full on the way (it is the top byte of a
// little-endian pixel, the first of a big-endian one).
void CopyOpaque(const Uint8* src, eng::Color* dst, std::size_t n) {
  constexpr Uint32 kAlpha = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xff000000u : 0x000000ffu;
  auto* out = reinterpret_cast<unsigned char*>(dst);
  std::size_t i = 0;
#if defined(__SSE2__)
  // Streaming stores: nothing reads the picture here again, so its old
  // contents need not be brought into the cache first.
  while (i < n && (reinterpret_cast<std::uintptr_t>(out + i * 4) & 15) != 0) {
    Uint32 v;
    std::memcpy(&v, src + i * 4, 4);
    v |= kAlpha;
    std::memcpy(out + i * 4, &v, 4);
    ++i;
  }
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_or_si128(v, alpha));
  }
  _mm_sfence();
#endif
  for (; i < n; ++i) {
    Uint32 v;
    std::memcpy(&v, src + i * 4, 4);
    v |= kAlpha;
    std::memcpy(out + i * 4, &v, 4);
  }
}

// `opaque`: the frame was cleared to an opaque colour, so it is opaque
// everywhere (blending can leave the stored alpha a step below full).
bool CopyPixels(SDL_Surface* s, Image& out, std::string& error, bool opaque = false) {
  SDL_Surface* rgba = s->format->format == kFrameFormat ? s : SDL_ConvertSurfaceFormat(s, kFrameFormat, 0);
  if (!rgba) {
    error = std::string("cannot convert the picture: ") + SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const std::size_t w = static_cast<std::size_t>(rgba->w);
  out.pixels.resize(w * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  const auto* base = static_cast<const Uint8*>(rgba->pixels);
  // Rows without padding are copied as one run.
  const bool packed = static_cast<std::size_t>(rgba->pitch) == w * 4;
  const int rows = packed ? 1 : rgba->h;
  const std::size_t run = packed ? out.pixels.size() : w;
  for (int y = 0; y < rows; ++y) {
    const Uint8* row = base + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    eng::Color* dst = out.pixels.data() + static_cast<std::size_t>(y) * w;
    if (opaque)
      CopyOpaque(row, dst, run);
    else
      std::memcpy(static_cast<void*>(dst), row, run * 4);
  }
  SDL_UnlockSurface(rgba);
  if (rgba != s) SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

std::optional<Image> ReadImage(const std::string& path, std::string& error) {
  std::string why;
  const ImageCalls* images = Images(&why);
  if (!images) {
    error = "cannot read the picture " + path + ": " + why;
    return std::nullopt;
  }
  SDL_Surface* s = images->Load(path.c_str());
  if (!s) {
    error = "cannot read the picture " + path + ": " + SDL_GetError();
    return std::nullopt;
  }
  Image img;
  const bool ok = CopyPixels(s, img, error);
  SDL_FreeSurface(s);
  if (!ok) return std::nullopt;
  return img;
}

struct Offscreen::Impl {
  explicit Impl(eng::Log& l) : painter(l) {}
  ~Impl() { Drop(); }

  void Drop() {
    // The painter's textures belong to the renderer: release them first.
    painter.ReleaseTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
  }

  bool Render(const eng::DrawList& list, std::string& error) {
    View v;
    v.width = static_cast<int>(list.screenW + 0.5f);
    v.height = static_cast<int>(list.screenH + 0.5f);
    v.bars = list.clear;
    return Render(list, v, error);
  }

  bool Render(const eng::DrawList& list, const View& v, std::string& error) {
    const int w = v.width;
    const int h = v.height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      error = "cannot draw a frame of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
      return false;
    }
    if (!surface || surface->w != w || surface->h != h) {
      Drop();
      surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
      if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
      if (!renderer) {
        error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
        Drop();
        return false;
      }
    }
    PaintFrame(renderer, painter, list, v.scale, v.offsetX, v.offsetY, v.bars, surface);
    SDL_RenderPresent(renderer);
    return true;
  }

  Painter painter;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

Offscreen::Offscreen(eng::Log& log, const std::string& regularTtf, const std::string& boldTtf)
    : impl_(std::make_unique<Impl>(log)) {
  impl_->painter.LoadFonts(regularTtf, boldTtf);
  impl_->painter.SetPixelFormat(kFrameFormat);
}

Offscreen::~Offscreen() = default;

bool Offscreen::Draw(const eng::DrawList& list, Image& out, std::string& error) {
  return impl_->Render(list, error) && CopyPixels(impl_->surface, out, error, list.clear.a == 255);
}

bool Offscreen::DrawView(const eng::DrawList& list, const View& view, Image& out, std::string& error) {
  return impl_->Render(list, view, error) &&
         CopyPixels(impl_->surface, out, error, list.clear.a == 255 && view.bars.a == 255);
}

bool Offscreen::WritePng(const eng::DrawList& list, const std::string& path, std::string& error) {
  std::string why;
  const ImageCalls* images = Images(&why);
  if (!images) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  if (!impl_->Render(list, error)) return false;
  // An opaque frame is written without alpha: blending can leave the stored
  // alpha a step below full, and three channels are smaller and faster.
  SDL_Surface* rgb = list.clear.a == 255 ? SDL_ConvertSurfaceFormat(impl_->surface, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  const bool ok = SavePngFile(rgb ? rgb : impl_->surface, path, error);
  if (rgb) SDL_FreeSurface(rgb);
  return ok;
}

Painter& Offscreen::painter() { return impl_->painter; }

}  // namespace eng::sdl
