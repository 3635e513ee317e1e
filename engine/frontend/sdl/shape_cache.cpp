#include "engine/frontend/sdl/shape_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/frontend/sdl/geometry.h"
#include "engine/frontend/sdl/work_pool.h"

namespace eng::sdl {

namespace {

constexpr float kQuarter = 1.0f / static_cast<float>(kSubpixel);

std::uint32_t ColorBits(eng::Color c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

// Reach of pixel `i` to edges given in quarter pixels (far edges stay far).
Reach AxisReach(int i, std::int32_t lo, std::int32_t hi) {
  const float centre = static_cast<float>(i) + 0.5f;
  return Reach{lo <= -ShapeKey::kFarQuarter ? kFarEdge : centre - static_cast<float>(lo) * kQuarter,
               hi >= ShapeKey::kFarQuarter ? kFarEdge : static_cast<float>(hi) * kQuarter - centre};
}

}  // namespace

bool ShapeKey::operator==(const ShapeKey& o) const {
  return kind == o.kind && roundCaps == o.roundCaps && w == o.w && h == o.h && std::memcmp(g, o.g, sizeof g) == 0 &&
         c1 == o.c1 && c2 == o.c2 && backdrop == o.backdrop;
}

ShapeKey ShapeKey::Box(bool ellipse, int w, int h, std::int32_t xlo, std::int32_t xhi, std::int32_t ylo,
                       std::int32_t yhi, std::int32_t radius, std::int32_t outlineWidth, eng::Color fill,
                       eng::Color outline) {
  ShapeKey k;
  k.kind = ellipse ? Kind::Ellipse : Kind::RoundedRect;
  k.w = w;
  k.h = h;
  const std::int32_t g[6] = {xlo, xhi, ylo, yhi, radius, outlineWidth};
  std::memcpy(k.g, g, sizeof g);
  k.c1 = fill;
  // An invisible outline is no outline: one texture for both.
  k.c2 = outlineWidth > 0 && outline.a > 0 ? outline : eng::Color{0, 0, 0, 0};
  if (k.c2.a == 0) k.g[5] = 0;
  return k;
}

ShapeKey ShapeKey::Stroke(int w, int h, std::int32_t ax, std::int32_t ay, std::int32_t dx, std::int32_t dy,
                          std::int32_t ra, std::int32_t rb, eng::Color ca, eng::Color cb, bool roundCaps) {
  ShapeKey k;
  k.kind = Kind::Stroke;
  k.roundCaps = roundCaps ? 1 : 0;
  k.w = w;
  k.h = h;
  const std::int32_t g[6] = {ax, ay, dx, dy, ra, rb};
  std::memcpy(k.g, g, sizeof g);
  k.c1 = ca;
  k.c2 = cb;
  return k;
}

ShapeKey ShapeKey::Tile(int side, eng::Color c) {
  ShapeKey k;
  k.kind = Kind::Tile;
  k.w = side;
  k.h = side;
  k.c1 = c;
  return k;
}

std::size_t ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0x100000001b3ull;
  };
  mix(static_cast<std::uint64_t>(k.kind) | static_cast<std::uint64_t>(k.roundCaps) << 8);
  mix(static_cast<std::uint32_t>(k.w) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.h)) << 32);
  for (const std::int32_t v : k.g) mix(static_cast<std::uint32_t>(v));
  mix(ColorBits(k.c1) | static_cast<std::uint64_t>(ColorBits(k.c2)) << 32);
  mix(ColorBits(k.backdrop));
  return static_cast<std::size_t>(h);
}

bool PixelLayout::For(std::uint32_t sdlFormat, PixelLayout& out) {
  int bpp = 0;
  Uint32 rm = 0, gm = 0, bm = 0, am = 0;
  if (!SDL_PixelFormatEnumToMasks(sdlFormat, &bpp, &rm, &gm, &bm, &am) || bpp != 32) return false;
  auto shift = [](Uint32 mask, int& s) {
    if (mask == 0) return false;
    s = 0;
    while (!(mask & 1u)) {
      mask >>= 1;
      ++s;
    }
    return mask == 0xffu;
  };
  PixelLayout l;
  if (!shift(rm, l.rShift) || !shift(gm, l.gShift) || !shift(bm, l.bShift) || !shift(am, l.aShift)) return false;
  out = l;
  return true;
}

namespace {

BoxShader ShaderFor(const ShapeKey& key) {
  return BoxShader(key.kind == ShapeKey::Kind::Ellipse, static_cast<float>(key.g[4]) * kQuarter,
                   static_cast<float>(key.g[5]) * kQuarter, key.c1, key.c2);
}

}  // namespace

eng::Color Over(eng::Color c, eng::Color under) {
  const unsigned a = c.a;
  auto ch = [a](unsigned top, unsigned bottom) {
    return static_cast<std::uint8_t>((top * a + bottom * (255u - a) + 127u) / 255u);
  };
  return eng::Color{ch(c.r, under.r), ch(c.g, under.g), ch(c.b, under.b), 255};
}

eng::Color ShadeBoxPixel(const ShapeKey& key, int x, int y) {
  return ShaderFor(key).Shade(AxisReach(x, key.g[0], key.g[1]), AxisReach(y, key.g[2], key.g[3]));
}

void RasterizeShape(const ShapeKey& key, std::vector<eng::Color>& out) {
  const int w = std::max(key.w, 0);
  const int h = std::max(key.h, 0);
  out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), eng::Color{0, 0, 0, 0});
  switch (key.kind) {
    case ShapeKey::Kind::Tile:
      std::fill(out.begin(), out.end(), key.c1);
      break;
    case ShapeKey::Kind::RoundedRect:
    case ShapeKey::Kind::Ellipse: {
      const BoxShader shader = ShaderFor(key);
      const float plain = shader.plainInside();
      // Columns deep enough inside that each row is one colour across them.
      int plainFrom = w;
      int plainTo = w;
      for (int x = 0; x < w; ++x) {
        const Reach rx = AxisReach(x, key.g[0], key.g[1]);
        const bool deep = std::min(rx.lo, rx.hi) >= plain;
        if (deep && plainFrom == w) plainFrom = x;
        if (!deep && plainFrom < w && plainTo == w) plainTo = x;
      }
      const eng::Color* middleRow = nullptr;  // the first row deep inside; the others repeat it
      for (int y = 0; y < h; ++y) {
        const Reach ry = AxisReach(y, key.g[2], key.g[3]);
        eng::Color* row = out.data() + static_cast<std::size_t>(y) * w;
        if (std::min(ry.lo, ry.hi) >= plain) {
          if (middleRow) {
            std::copy(middleRow, middleRow + w, row);
            continue;
          }
          middleRow = row;
        }
        for (int x = 0; x < w; ++x) {
          if (x == plainFrom) {
            std::fill(row + plainFrom, row + plainTo, shader.Shade(AxisReach(x, key.g[0], key.g[1]), ry));
            x = plainTo - 1;
            continue;
          }
          row[x] = shader.Shade(AxisReach(x, key.g[0], key.g[1]), ry);
        }
      }
      break;
    }
    case ShapeKey::Kind::Stroke: {
      const SDL_FPoint a{static_cast<float>(key.g[0]) * kQuarter, static_cast<float>(key.g[1]) * kQuarter};
      const SDL_FPoint b{a.x + static_cast<float>(key.g[2]) * kQuarter, a.y + static_cast<float>(key.g[3]) * kQuarter};
      const StrokeShader shader(a, b, static_cast<float>(key.g[4]) * kQuarter, static_cast<float>(key.g[5]) * kQuarter,
                                key.c1, key.c2, key.roundCaps != 0);
      for (int y = 0; y < h; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        float x0 = 0.0f;
        float x1 = 0.0f;
        if (!shader.RowSpan(cy, x0, x1)) continue;
        const int from = std::max(0, static_cast<int>(std::floor(x0 - 0.5f)));
        const int to = std::min(w, static_cast<int>(std::ceil(x1 - 0.5f)) + 1);
        for (int x = from; x < to; ++x)
          out[static_cast<std::size_t>(y) * w + x] = shader.Shade(static_cast<float>(x) + 0.5f, cy);
      }
      break;
    }
  }
  if (key.backdrop.a == 255)
    for (eng::Color& c : out) c = Over(c, key.backdrop);
}

namespace {

// Packs straight-alpha colours as a texture takes them, over the key's
// backdrop when it has one. Neighbouring pixels mostly share a colour, so
// the last one is remembered.
class Packer {
 public:
  Packer(const PixelLayout& layout, eng::Color backdrop)
      : layout_(layout), backdrop_(backdrop), over_(backdrop.a == 255), packed_(Fresh(last_)) {}
  std::uint32_t Fresh(eng::Color c) const { return layout_.Pack(over_ ? Over(c, backdrop_) : c); }
  std::uint32_t operator()(eng::Color c) {
    if (!(c == last_)) {
      last_ = c;
      packed_ = Fresh(c);
    }
    return packed_;
  }

 private:
  const PixelLayout& layout_;
  eng::Color backdrop_;
  bool over_;
  eng::Color last_{0, 0, 0, 0};
  std::uint32_t packed_;
};

// The first index in [from, to) where `holds` is true, for a test that is
// false and then true along the range (`to` when it never is). Searched
// outwards from a guess, then halved: the edges of a box move little from
// one row to the next.
template <class Test>
int FirstTrue(int from, int to, int guess, const Test& holds) {
  guess = std::clamp(guess, from, to);
  int lo = from;
  int hi = to;
  if (guess < to && !holds(guess)) {
    lo = guess + 1;
    for (int step = 1;; step *= 2) {
      const int probe = guess + step;
      if (probe >= to) break;
      if (holds(probe)) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
  } else {
    hi = guess;
    for (int step = 1;; step *= 2) {
      const int probe = guess - step;
      if (probe < from) break;
      if (!holds(probe)) {
        lo = probe + 1;
        break;
      }
      hi = probe;
    }
  }
  while (lo < hi) {
    const int m = lo + (hi - lo) / 2;
    if (holds(m))
      hi = m;
    else
      lo = m + 1;
  }
  return lo;
}

// Where a box is its own mirror image. A pixel's picture depends on its
// reaches to the two edges of each axis, and only symmetrically: pixel i and
// pixel (lo + hi) / 4 - 1 - i swap them exactly (every reach is a whole
// number of quarters), so they take the same colour. -1: no such partner
// for any pixel (a far edge, or a centre between quarter pixels).
int MirrorSum(std::int32_t lo, std::int32_t hi) {
  if (lo <= -ShapeKey::kFarQuarter || hi >= ShapeKey::kFarQuarter) return -1;
  const std::int32_t sum = lo + hi;
  if (sum % kSubpixel != 0) return -1;
  return sum / kSubpixel - 1;
}

// The pixel whose colour pixel i repeats (i itself when none was made
// before it): the mirror image when it lies inside the texture and earlier.
int MirrorOf(int i, int sum, int size) {
  if (sum < 0) return i;
  const int m = sum - i;
  return m >= 0 && m < i && m < size ? m : i;
}

// A rounded box row by row. Along a row a pixel's class (clear, fill or
// mixed) depends only on how deep it lies from the nearer side, and deeper
// is never less filled: each row is a clear run, mixed pixels, a fill run,
// mixed pixels and a clear run, found by search and filled whole. Columns
// deep inside past the corners are one colour across a row (as the reference
// picture has them), and a box that is its own mirror image copies its
// second half from the first.
void RasterizeRoundedRect(const ShapeKey& key, Packer& pack, std::uint32_t* out) {
  using Pure = BoxShader::Pure;
  const int w = key.w;
  const int h = key.h;
  const BoxShader shader = ShaderFor(key);
  const std::uint32_t clear = pack.Fresh(eng::Color{0, 0, 0, 0});
  const std::uint32_t fill = pack.Fresh(shader.fillColor());
  const float plain = shader.plainInside();
  std::vector<Reach> xs(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) xs[static_cast<std::size_t>(x)] = AxisReach(x, key.g[0], key.g[1]);
  // Left of `mid` the low edge is the nearer one (depth grows), from there
  // the high edge (depth shrinks).
  const int mid = FirstTrue(0, w, w / 2, [&](int x) { return xs[x].hi <= xs[x].lo; });
  // The plain columns, as the reference finds them: from the first one deep
  // inside to the first one after it that is not.
  int plainFrom = w;
  int plainTo = w;
  for (int x = 0; x < w; ++x) {
    const bool deep = std::min(xs[x].lo, xs[x].hi) >= plain;
    if (deep && plainFrom == w) plainFrom = x;
    if (!deep && plainFrom < w && plainTo == w) plainTo = x;
  }
  const int xSum = MirrorSum(key.g[0], key.g[1]);
  const int ySum = MirrorSum(key.g[2], key.g[3]);
  int guess[4] = {0, mid, mid, w};
  const std::uint32_t* deepRow = nullptr;  // the first row deep inside; the others repeat it
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    if (const int m = MirrorOf(y, ySum, h); m != y) {
      const std::uint32_t* same = out + static_cast<std::size_t>(m) * static_cast<std::size_t>(w);
      std::copy(same, same + w, row);
      continue;
    }
    const Reach ry = AxisReach(y, key.g[2], key.g[3]);
    const float ty = std::min(ry.lo, ry.hi);
    if (ty <= -0.5f) {
      std::fill(row, row + w, clear);
      continue;
    }
    const bool deep = ty >= plain;
    if (deep && deepRow) {
      std::copy(deepRow, deepRow + w, row);
      continue;
    }
    auto cls = [&](int x) { return shader.Classify(xs[static_cast<std::size_t>(x)], ry); };
    const int b1 = FirstTrue(0, mid, guess[0], [&](int x) { return cls(x) != Pure::Clear; });
    const int b2 = FirstTrue(b1, mid, std::max(guess[1], b1), [&](int x) { return cls(x) == Pure::Fill; });
    const int b3 = FirstTrue(mid, w, guess[2], [&](int x) { return cls(x) != Pure::Fill; });
    const int b4 = FirstTrue(b3, w, std::max(guess[3], b3), [&](int x) { return cls(x) == Pure::Clear; });
    bool plainKnown = false;
    std::uint32_t plainColour = 0;
    auto shade = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        if (x >= plainFrom && x < plainTo) {
          if (!plainKnown) {
            plainColour = pack(shader.Shade(xs[static_cast<std::size_t>(plainFrom)], ry));
            plainKnown = true;
          }
          const int end = std::min(to, plainTo);
          std::fill(row + x, row + end, plainColour);
          x = end - 1;
          continue;
        }
        const int m = MirrorOf(x, xSum, w);
        row[x] = m != x ? row[m] : pack(shader.Shade(xs[static_cast<std::size_t>(x)], ry));
      }
    };
    std::fill(row, row + b1, clear);
    shade(b1, b2);
    std::fill(row + b2, row + b3, fill);
    shade(b3, b4);
    std::fill(row + b4, row + w, clear);
    guess[0] = b1;
    guess[1] = b2;
    guess[2] = b3;
    guess[3] = b4;
    if (deep) deepRow = row;
  }
}

// An ellipse row by row. Pixels plainly outside or plainly inside are told
// apart by a bound on the shader's distance and take their pure colour; only
// those near the edge are shaded, and mirror images are copied.
//
// The shader measures d = k0 (k0 - 1) / k1, with k0 the pixel centre's
// radius in units of the semi-axes and k1 = |(px / ax^2, py / ay^2)| at most
// k0 / a, a the smaller semi-axis. So d >= a (k0 - 1) outside the curve and
// -d >= a (1 - k0) inside it: k0 past 1 + (0.71 + margin) / a is clear, k0
// under 1 - (outline + 0.71 + margin) / a all fill once the outline's band is
// passed along both axes. The margin covers the rounding of both sums.
void RasterizeEllipse(const ShapeKey& key, Packer& pack, std::uint32_t* out) {
  using Pure = BoxShader::Pure;
  const int w = key.w;
  const int h = key.h;
  const BoxShader shader = ShaderFor(key);
  const std::uint32_t clear = pack.Fresh(eng::Color{0, 0, 0, 0});
  const std::uint32_t fill = pack.Fresh(shader.fillColor());
  const float outline = key.c2.a > 0 ? std::max(static_cast<float>(key.g[5]) * kQuarter, 0.0f) : 0.0f;
  const int xSum = MirrorSum(key.g[0], key.g[1]);
  const int ySum = MirrorSum(key.g[2], key.g[3]);
  constexpr double kHalfDiagonal = 0.7072;
  constexpr double kMargin = 0.01;
  std::vector<Reach> xs(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) xs[static_cast<std::size_t>(x)] = AxisReach(x, key.g[0], key.g[1]);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    if (const int m = MirrorOf(y, ySum, h); m != y) {
      const std::uint32_t* same = out + static_cast<std::size_t>(m) * static_cast<std::size_t>(w);
      std::copy(same, same + w, row);
      continue;
    }
    const Reach ry = AxisReach(y, key.g[2], key.g[3]);
    const double ay = std::max((static_cast<double>(ry.lo) + ry.hi) * 0.5, 1e-3);
    const double v = (static_cast<double>(ry.lo) - ry.hi) * 0.5 / ay;
    for (int x = 0; x < w; ++x) {
      if (const int m = MirrorOf(x, xSum, w); m != x) {
        row[x] = row[m];
        continue;
      }
      const Reach rx = xs[static_cast<std::size_t>(x)];
      const double ax = std::max((static_cast<double>(rx.lo) + rx.hi) * 0.5, 1e-3);
      const double u = (static_cast<double>(rx.lo) - rx.hi) * 0.5 / ax;
      const double a = std::min(ax, ay);
      const double k0 = std::sqrt(u * u + v * v);
      Pure p = Pure::Mixed;
      if (a >= 1.0) {
        if (a * (k0 - 1.0) >= kHalfDiagonal + kMargin) {
          p = Pure::Clear;
        } else if (a * (1.0 - k0) >= outline + kHalfDiagonal + kMargin && std::min(rx.lo, rx.hi) >= outline + 0.5f &&
                   std::min(ry.lo, ry.hi) >= outline + 0.5f) {
          p = Pure::Fill;
        }
      }
      row[x] = p == Pure::Clear ? clear : p == Pure::Fill ? fill : pack(shader.Shade(rx, ry));
    }
  }
}

}  // namespace

void RasterizePacked(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* out) {
  const int w = std::max(key.w, 0);
  const int h = std::max(key.h, 0);
  if (w == 0 || h == 0) return;
  Packer pack(layout, key.backdrop);
  switch (key.kind) {
    case ShapeKey::Kind::Tile:
      std::fill(out, out + static_cast<std::size_t>(w) * static_cast<std::size_t>(h), pack.Fresh(key.c1));
      return;
    case ShapeKey::Kind::RoundedRect:
      RasterizeRoundedRect(key, pack, out);
      return;
    case ShapeKey::Kind::Ellipse:
      RasterizeEllipse(key, pack, out);
      return;
    case ShapeKey::Kind::Stroke: {
      std::vector<eng::Color> colours;
      ShapeKey straight = key;
      straight.backdrop = eng::Color{0, 0, 0, 0};
      RasterizeShape(straight, colours);
      for (std::size_t k = 0; k < colours.size(); ++k) out[k] = pack(colours[k]);
      return;
    }
  }
}

void RasterizePacked(const ShapeKey& key, const PixelLayout& layout, std::vector<std::uint32_t>& out) {
  out.resize(static_cast<std::size_t>(std::max(key.w, 0)) * static_cast<std::size_t>(std::max(key.h, 0)));
  RasterizePacked(key, layout, out.data());
}

SDL_Texture* MakeTexture(SDL_Renderer* r, std::uint32_t sdlFormat, int w, int h, const std::uint32_t* pixels,
                         bool opaque) {
  if (w <= 0 || h <= 0) return nullptr;
  const int margin = opaque ? kOpaqueMargin : 0;
  SDL_Texture* t = SDL_CreateTexture(r, sdlFormat, SDL_TEXTUREACCESS_STATIC, w + margin, h);
  if (!t) return nullptr;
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

ShapeCache::ShapeCache() : format_(SDL_PIXELFORMAT_ARGB8888) { PixelLayout::For(format_, layout_); }

ShapeCache::~ShapeCache() { Clear(); }

void ShapeCache::SetPixelFormat(std::uint32_t sdlFormat) {
  PixelLayout l;
  if (!PixelLayout::For(sdlFormat, l)) return;
  if (sdlFormat == format_) return;
  Clear();
  format_ = sdlFormat;
  layout_ = l;
}

std::list<ShapeCache::Entry>::iterator ShapeCache::Evict(std::list<Entry>::iterator it) {
  if (it->texture) SDL_DestroyTexture(it->texture);
  bytes_ -= static_cast<std::size_t>(it->key.w) * static_cast<std::size_t>(it->key.h) * 4;
  index_.erase(it->key);
  return lru_.erase(it);
}

void ShapeCache::Clear() {
  for (Entry& e : lru_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  lru_.clear();
  index_.clear();
  wanted_.clear();
  bytes_ = 0;
}

SDL_Texture* ShapeCache::Get(SDL_Renderer* r, const ShapeKey& key) {
  if (auto it = index_.find(key); it != index_.end()) {
    ++stats_.hits;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->texture;
  }
  if (key.w <= 0 || key.h <= 0) return nullptr;
  ++stats_.renders;
  RasterizePacked(key, layout_, pixels_);
  return Insert(r, key, pixels_.data());
}

namespace {

// The cores this process may run on: a process held to a few of the
// machine's cores would only crowd them with more helpers.
unsigned UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// One pool for every painter of the program: its helpers start once, on the
// first scene that has enough shapes, and wait for the next.
WorkPool& ShapeHelpers() {
  // The calling thread works too; a handful of helpers covers a scene's shapes.
  constexpr unsigned kMaxHelpers = 7;
  static WorkPool pool(std::min(UsableCores() - 1, kMaxHelpers));
  return pool;
}

}  // namespace

void ShapeCache::Want(const ShapeKey& key) {
  if (key.w <= 0 || key.h <= 0 || index_.find(key) != index_.end()) return;
  if (std::find(wanted_.begin(), wanted_.end(), key) == wanted_.end()) wanted_.push_back(key);
}

void ShapeCache::Prepare(SDL_Renderer* r) {
  if (wanted_.empty()) return;
  std::vector<ShapeKey> keys;
  keys.swap(wanted_);
  // More than the cache keeps would only push out what this frame needs.
  if (keys.size() > kMaxEntries / 2) keys.resize(kMaxEntries / 2);
  std::size_t pixels = 0;
  for (const ShapeKey& k : keys) pixels += static_cast<std::size_t>(k.w) * static_cast<std::size_t>(k.h);
  // Below this many pixels waking the helpers costs more than it saves.
  constexpr std::size_t kWidePixels = 48 * 1024;
  // Every pixel is written: no need to clear the buffers first.
  std::vector<std::unique_ptr<std::uint32_t[]>> out(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k)
    out[k].reset(new std::uint32_t[static_cast<std::size_t>(keys[k].w) * static_cast<std::size_t>(keys[k].h)]);
  ShapeHelpers().Run(
      keys.size(), [&](std::size_t k) { RasterizePacked(keys[k], layout_, out[k].get()); }, pixels >= kWidePixels);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (index_.find(keys[k]) != index_.end()) continue;
    ++stats_.renders;
    Insert(r, keys[k], out[k].get());
  }
}

SDL_Texture* ShapeCache::Insert(SDL_Renderer* r, const ShapeKey& key, const std::uint32_t* pixels) {
  SDL_Texture* t = MakeTexture(r, format_, key.w, key.h, pixels, key.Opaque());
  if (!t) return nullptr;
  lru_.push_front(Entry{key, t});
  index_.emplace(key, lru_.begin());
  bytes_ += static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h) * 4;
  while (lru_.size() > 1 && (lru_.size() > kMaxEntries || bytes_ > kMaxBytes)) Evict(std::prev(lru_.end()));
  return t;
}

ShapeCache::Stats ShapeCache::stats() const {
  Stats s = stats_;
  s.entries = lru_.size();
  s.bytes = bytes_;
  return s;
}

}  // namespace eng::sdl
