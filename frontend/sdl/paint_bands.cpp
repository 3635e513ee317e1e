#include "frontend/sdl/paint_bands.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/work_pool.h"

namespace eng::sdl {

namespace {

// Textures and pixels held back on this thread until the frame being kept
// is painted.
thread_local PaintBands::Dropped* t_held = nullptr;

// Frames from this many pixels are worth banding: below it, waking the
// helpers costs about what they would save.
constexpr long kBandMinPixels = 1500 * 1000;
// Rows a band has at least, and the most bands: more bands than threads keep
// the helpers busy where the rows hold unequal work (the board, the bars).
constexpr int kBandMinRows = 128;
constexpr int kMaxBands = 16;
// Mesh bounds are kept within this many pixels of the origin (an SDL_Rect
// holds twice that); a mesh with a point beyond kNear is drawn in every band.
constexpr float kFar = 1 << 29;
constexpr float kNear = 1 << 20;

}  // namespace

void DropTexture(SDL_Texture* t) {
  if (!t) return;
  if (t_held)
    t_held->textures.push_back(t);
  else
    SDL_DestroyTexture(t);
}

void DropPixels(std::unique_ptr<std::uint32_t[]> pixels) {
  if (pixels && t_held) t_held->pixels.push_back(std::move(pixels));
}

PaintBands::~PaintBands() {
  if (keeping_) Finish();
  Release();
}

bool IsSoftwareRenderer(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

int PaintBands::Auto(const SDL_Rect& painted) {
  if (static_cast<long>(painted.w) * painted.h < kBandMinPixels) return 1;
  return std::clamp(painted.h / kBandMinRows, 1, kMaxBands);
}

bool PaintBands::MakeCanvas(Canvas& c, SDL_Surface* target) {
  const std::uint32_t f = target->format->format;
  c.blits = SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch, f);
  c.drawn = SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch, f);
  if (c.drawn) c.renderer = SDL_CreateSoftwareRenderer(c.drawn);
  return c.blits && c.renderer;
}

void PaintBands::FreeCanvas(Canvas& c) {
  if (c.renderer) SDL_DestroyRenderer(c.renderer);
  for (SDL_Surface* s : {c.blits, c.drawn, c.source[0], c.source[1]})
    if (s) SDL_FreeSurface(s);
  c = Canvas{};
}

void PaintBands::Release() {
  for (Canvas& c : canvases_) FreeCanvas(c);
  canvases_.clear();
  pixels_ = nullptr;
}

bool PaintBands::Fit(SDL_Surface* target, std::size_t bands) {
  const bool same = target->pixels == pixels_ && target->w == w_ && target->h == h_ && target->pitch == pitch_ &&
                    target->format->format == format_;
  if (!same) Release();
  // Made here, on the painting thread, so that the helpers only draw.
  while (canvases_.size() < bands) {
    canvases_.emplace_back();
    if (!MakeCanvas(canvases_.back(), target)) {
      FreeCanvas(canvases_.back());
      canvases_.pop_back();
      return false;
    }
  }
  pixels_ = target->pixels;
  w_ = target->w;
  h_ = target->h;
  pitch_ = target->pitch;
  format_ = target->format->format;
  return true;
}

bool PaintBands::Start(SDL_Renderer* r, SDL_Surface* target, const SDL_Rect& painted, int bands) {
  keeping_ = false;
  if (!r || !target || bands < 1 || painted.w <= 0 || painted.h <= 0) return false;
  int w = 0;
  int h = 0;
  if (!IsSoftwareRenderer(r)) return false;
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w != target->w || h != target->h) return false;
  if (target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target) || !target->pixels) return false;
  bands = std::min(bands, painted.h);
  if (!Fit(target, static_cast<std::size_t>(bands))) return false;
  renderer_ = r;
  painted_ = painted;
  bands_ = static_cast<std::size_t>(bands);
  direct_ = false;
  ops_.clear();
  vertices_.clear();
  indices_.clear();
  t_held = &dropped_;
  keeping_ = true;
  return true;
}

void PaintBands::Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst) {
  Op op{};
  op.kind = Op::Kind::Copy;
  op.area = dst;
  op.src = src;
  op.texture = t;
  int access = 0;
  SDL_GetTextureBlendMode(t, &op.mode);
  SDL_GetTextureColorMod(t, &op.colour.r, &op.colour.g, &op.colour.b);
  SDL_GetTextureAlphaMod(t, &op.colour.a);
  // A software renderer's streaming texture is locked in place: the pixels
  // are its own, read by the bands once the frame is kept.
  if (SDL_QueryTexture(t, &op.format, &access, &op.texW, &op.texH) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      SDL_LockTexture(t, nullptr, &op.pixels, &op.pitch) != 0) {
    direct_ = true;
  } else {
    SDL_UnlockTexture(t);
  }
  ops_.push_back(op);
}

void PaintBands::CopyPixels(const std::uint32_t* pixels, int w, int h, int pitch, std::uint32_t format,
                            SDL_BlendMode mode, const SDL_Rect& src, const SDL_Rect& dst) {
  Op op{};
  op.kind = Op::Kind::Copy;
  op.mode = mode;
  op.area = dst;
  op.src = src;
  op.texture = nullptr;
  // Only read: the source headers take a pointer to modifiable pixels.
  op.pixels = const_cast<std::uint32_t*>(pixels);
  op.pitch = pitch;
  op.texW = w;
  op.texH = h;
  op.format = format;
  op.colour = eng::Color{255, 255, 255, 255};
  ops_.push_back(op);
}

void PaintBands::Fill(const SDL_Rect& rect, eng::Color c, SDL_BlendMode mode) {
  Op op{};
  op.kind = Op::Kind::Fill;
  op.mode = mode;
  op.area = rect;
  op.colour = c;
  ops_.push_back(op);
}

void PaintBands::Geometry(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  Op op{};
  op.kind = Op::Kind::Geometry;
  op.mode = SDL_BLENDMODE_BLEND;
  // The pixels the mesh may reach, with a pixel of margin all round for the
  // renderer's rounding. A point that is not a number, or far enough out for
  // the renderer's fixed point to overflow, may reach anywhere.
  float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  bool finite = true;
  for (const SDL_Vertex& v : vertices) {
    finite = finite && std::fabs(v.position.x) <= kNear && std::fabs(v.position.y) <= kNear;
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  if (finite) {
    const int ax = whole(std::floor(x0)) - 1, ay = whole(std::floor(y0)) - 1;
    op.area = SDL_Rect{ax, ay, whole(std::ceil(x1)) + 2 - ax, whole(std::ceil(y1)) + 2 - ay};
  } else {
    op.area = SDL_Rect{0, 0, 1 << 30, 1 << 30};
  }
  op.first = vertices_.size();
  op.vertexCount = vertices.size();
  op.indexFirst = indices_.size();
  op.indexCount = indices.size();
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  ops_.push_back(op);
}

bool PaintBands::Source(Canvas& c, std::uint32_t format) {
  if (c.sourceFormat == format && c.source[0] && c.source[1]) return true;
  for (SDL_Surface*& s : c.source) {
    if (s) SDL_FreeSurface(s);
    static std::uint32_t dummy = 0;
    s = SDL_CreateRGBSurfaceWithFormatFrom(&dummy, 1, 1, 32, 4, format);
  }
  c.sourceFormat = format;
  if (!c.source[0] || !c.source[1]) return false;
  SDL_SetSurfaceBlendMode(c.source[0], SDL_BLENDMODE_NONE);
  SDL_SetSurfaceBlendMode(c.source[1], SDL_BLENDMODE_BLEND);
  return true;
}

void PaintBands::PaintBand(std::size_t band) {
  Canvas& c = canvases_[band];
  // Rows split evenly over the bands.
  const int y0 = painted_.y + static_cast<int>(static_cast<long>(painted_.h) * band / bands_);
  const int y1 = painted_.y + static_cast<int>(static_cast<long>(painted_.h) * (band + 1) / bands_);
  const SDL_Rect clip{painted_.x, y0, painted_.w, y1 - y0};
  SDL_SetClipRect(c.blits, &clip);
  SDL_RenderSetClipRect(c.renderer, &clip);
  for (const Op& op : ops_) {
    if (!SDL_HasIntersection(&op.area, &clip)) continue;
    switch (op.kind) {
      case Op::Kind::Copy: {
        if (!Source(c, op.format)) break;
        // What the software renderer does with a copy at the texture's own
        // size: a blit from the texture's surface, with its blend mode and
        // colour and alpha mods.
        SDL_Surface* s = c.source[op.mode == SDL_BLENDMODE_NONE ? 0 : 1];
        s->pixels = op.pixels;
        s->w = op.texW;
        s->h = op.texH;
        s->pitch = op.pitch;
        SDL_SetClipRect(s, nullptr);
        SDL_SetSurfaceColorMod(s, op.colour.r, op.colour.g, op.colour.b);
        SDL_SetSurfaceAlphaMod(s, op.colour.a);
        SDL_Rect src = op.src;
        SDL_Rect dst = op.area;
        SDL_BlitSurface(s, &src, c.blits, &dst);
        break;
      }
      case Op::Kind::Fill:
        SDL_SetRenderDrawBlendMode(c.renderer, op.mode);
        SDL_SetRenderDrawColor(c.renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        SDL_RenderFillRect(c.renderer, &op.area);
        SDL_RenderFlush(c.renderer);
        break;
      case Op::Kind::Geometry:
        SDL_SetRenderDrawBlendMode(c.renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(c.renderer, nullptr, vertices_.data() + op.first, static_cast<int>(op.vertexCount),
                           indices_.data() + op.indexFirst, static_cast<int>(op.indexCount));
        SDL_RenderFlush(c.renderer);
        break;
    }
  }
  SDL_RenderSetClipRect(c.renderer, nullptr);
}

SDL_Texture* PaintBands::TextureOf(const Op& op) {
  if (op.texture) return op.texture;
  // Pixels of no texture, drawn by the renderer: a texture of them for this
  // frame, made as a cache would make it.
  SDL_Texture* t = SDL_CreateTexture(renderer_, op.format, SDL_TEXTUREACCESS_STREAMING, op.texW, op.texH);
  if (!t) return nullptr;
  dropped_.textures.push_back(t);
  if (SDL_UpdateTexture(t, nullptr, op.pixels, op.pitch) != 0) return nullptr;
  SDL_SetTextureBlendMode(t, op.mode);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

void PaintBands::PaintDirect() {
  SDL_Renderer* r = renderer_;
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Op::Kind::Copy:
        if (SDL_Texture* t = TextureOf(op)) SDL_RenderCopy(r, t, &op.src, &op.area);
        break;
      case Op::Kind::Fill:
        SDL_SetRenderDrawBlendMode(r, op.mode);
        SDL_SetRenderDrawColor(r, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        SDL_RenderFillRect(r, &op.area);
        break;
      case Op::Kind::Geometry:
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, nullptr, vertices_.data() + op.first, static_cast<int>(op.vertexCount),
                           indices_.data() + op.indexFirst, static_cast<int>(op.indexCount));
        break;
    }
  }
}

void PaintBands::Finish() {
  if (!keeping_) return;
  keeping_ = false;
  t_held = nullptr;
  if (direct_ || bands_ < 2) {
    PaintDirect();
  } else {
    // The renderer may still hold commands for the target.
    SDL_RenderFlush(renderer_);
    // The source headers made here too, for the textures' format (one for
    // every texture the caches make).
    const auto copy = std::find_if(ops_.begin(), ops_.end(), [](const Op& op) { return op.kind == Op::Kind::Copy; });
    if (copy != ops_.end())
      for (std::size_t k = 0; k < bands_; ++k) Source(canvases_[k], copy->format);
    PaintHelpers().Run(
        bands_, [this](std::size_t band) { PaintBand(band); }, true);
  }
  for (SDL_Texture* t : dropped_.textures) SDL_DestroyTexture(t);
  dropped_.textures.clear();
  dropped_.pixels.clear();
  ops_.clear();
  vertices_.clear();
  indices_.clear();
}

}  // namespace eng::sdl
