#include "frontend/sdl/shape_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "frontend/sdl/geometry.h"
#include "frontend/sdl/work_pool.h"

namespace eng::sdl {

// What covers each pixel of a box's texture, colours aside: the same for
// every key of one geometry (a veil over the board, a highlight, a found
// label change only the colours), so a box made again in new colours costs
// only its colouring. Rows are spans of pixels: runs of one part, or pixels
// each with its own part.
struct BoxCoverage {
  struct Row {
    int copyOf = -1;  // an earlier row with the same pixels, or -1
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct Span {
    int from;
    int to;
    BoxShader::Cover cover;  // a run's, for every pixel of it
    std::uint32_t at;        // not a run: its first pixel's entry in `each`
    bool run;
  };
  int w = 0;
  int h = 0;
  std::vector<Row> rows;
  std::vector<Span> spans;
  std::vector<BoxShader::Cover> each;
  std::size_t Bytes() const {
    return rows.size() * sizeof(Row) + spans.size() * sizeof(Span) + each.size() * sizeof(BoxShader::Cover);
  }
};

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

// Paints a box's pixels row by row, from left to right, and notes on the
// way what covers them: runs of one cover merged, other pixels listed.
class BoxWriter {
 public:
  // A box that is its own mirror image along x has pixels ask for the
  // covers of pixels before them in the row (Mirror), which are then kept.
  BoxWriter(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* out, BoxCoverage& c)
      : shader_(ShaderFor(key)),
        pack_(layout, key.backdrop),
        out_(out),
        c_(c),
        w_(static_cast<std::size_t>(key.w)),
        xSum_(MirrorSum(key.g[0], key.g[1])),
        ySum_(MirrorSum(key.g[2], key.g[3])),
        mirrored_(xSum_ >= 0),
        rowCovers_(mirrored_ ? w_ : 0),
        rowColours_(mirrored_ ? w_ : 0) {
    clear_ = pack_.Fresh(shader_.Colour(kClear));
    fill_ = pack_.Fresh(shader_.Colour(kFill));
    c_.w = key.w;
    c_.h = key.h;
    c_.rows.assign(static_cast<std::size_t>(key.h), BoxCoverage::Row{});
    c_.spans.clear();
    c_.spans.reserve(static_cast<std::size_t>(key.h) * 5);
    c_.each.clear();
    c_.each.reserve(static_cast<std::size_t>(key.h) * 8);
  }
  const BoxShader& shader() const { return shader_; }
  // The pixel that pixel x of a row repeats: x itself, or its mirror image.
  int MirrorOfColumn(int x) const { return MirrorOf(x, xSum_, static_cast<int>(w_)); }
  // Row y copied from its mirror image, when it has one made before it.
  bool RepeatsMirrorRow(int y) {
    const int m = MirrorOf(y, ySum_, c_.h);
    if (m == y) return false;
    CopyRow(y, m);
    return true;
  }
  void CopyRow(int y, int from) {
    c_.rows[static_cast<std::size_t>(y)].copyOf = from;
    const std::uint32_t* same = out_ + static_cast<std::size_t>(from) * w_;
    std::copy(same, same + w_, out_ + static_cast<std::size_t>(y) * w_);
  }
  void Begin(int y) {
    y_ = y;
    eachTo_ = -1;
    runTo_ = -1;
    row_ = out_ + static_cast<std::size_t>(y) * w_;
    c_.rows[static_cast<std::size_t>(y)].first = static_cast<std::uint32_t>(c_.spans.size());
  }
  void End() {
    BoxCoverage::Row& r = c_.rows[static_cast<std::size_t>(y_)];
    r.count = static_cast<std::uint32_t>(c_.spans.size()) - r.first;
  }
  // The rest of a row begun as a box's rows go: clear to a, shaded to b,
  // fill to c, shaded to d, clear to the end.
  template <class Shade>
  void Row(int a, int b, int c, int d, const Shade& shade) {
    Clear(0, a);
    shade(a, b);
    Fill(b, c);
    shade(c, d);
    Clear(d, static_cast<int>(w_));
    End();
  }
  void Clear(int from, int to) { Run(from, to, kClear, clear_); }
  void Fill(int from, int to) { Run(from, to, kFill, fill_); }
  void Run(int from, int to, BoxShader::Cover c) { Run(from, to, c, pack_(shader_.Colour(c))); }
  void Pixel(int x, BoxShader::Cover c) { Mixed(x, c, pack_(shader_.Colour(c))); }
  // The pixel's mirror image placed earlier in this row, again.
  void Mirror(int x, int m) {
    const BoxShader::Cover c = rowCovers_[static_cast<std::size_t>(m)];
    if (c == kClear) return Run(x, x + 1, kClear, clear_);
    if (c == kFill) return Run(x, x + 1, kFill, fill_);
    Mixed(x, c, rowColours_[static_cast<std::size_t>(m)]);
  }

  static constexpr BoxShader::Cover kClear{0.0f, 0.0f};
  static constexpr BoxShader::Cover kFill{1.0f, 1.0f};

 private:
  void Run(int from, int to, BoxShader::Cover c, std::uint32_t colour) {
    if (from >= to) return;
    std::fill(row_ + from, row_ + to, colour);
    if (mirrored_) std::fill(rowCovers_.begin() + from, rowCovers_.begin() + to, c);
    eachTo_ = -1;
    if (runTo_ == from && c_.spans.back().cover == c) {
      c_.spans.back().to = to;
    } else {
      c_.spans.push_back(BoxCoverage::Span{from, to, c, 0, true});
    }
    runTo_ = to;
  }
  void Mixed(int x, BoxShader::Cover c, std::uint32_t colour) {
    row_[x] = colour;
    if (mirrored_) {
      rowCovers_[static_cast<std::size_t>(x)] = c;
      rowColours_[static_cast<std::size_t>(x)] = colour;
    }
    runTo_ = -1;
    if (eachTo_ == x)
      ++c_.spans.back().to;
    else
      c_.spans.push_back(BoxCoverage::Span{x, x + 1, kClear, static_cast<std::uint32_t>(c_.each.size()), false});
    eachTo_ = x + 1;
    c_.each.push_back(c);
  }

  BoxShader shader_;
  Packer pack_;
  std::uint32_t* out_;
  BoxCoverage& c_;
  std::size_t w_;
  int xSum_;
  int ySum_;
  bool mirrored_;
  std::vector<BoxShader::Cover> rowCovers_;
  std::vector<std::uint32_t> rowColours_;
  std::uint32_t clear_ = 0;
  std::uint32_t fill_ = 0;
  int y_ = 0;
  std::uint32_t* row_ = nullptr;
  // Where the row's last span ends, when it is a run / a list of pixels
  // (else -1): the next pixel there goes on with it.
  int runTo_ = -1;
  int eachTo_ = -1;
};

// A rounded box row by row. Along a row a pixel's class (clear, fill or
// mixed) depends only on how deep it lies from the nearer side, and deeper
// is never less filled: each row is a clear run, mixed pixels, a fill run,
// mixed pixels and a clear run, found by search and filled whole. Columns
// deep inside past the corners are one colour across a row (as the reference
// picture has them), and a box that is its own mirror image copies its
// second half from the first.
void PaintRoundedRect(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* pixels, BoxCoverage& out) {
  using Pure = BoxShader::Pure;
  const int w = key.w;
  const int h = key.h;
  BoxWriter build(key, layout, pixels, out);
  const BoxShader& shader = build.shader();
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
  int guess[4] = {0, mid, mid, w};
  int deepRow = -1;  // the first row deep inside; the others repeat it
  for (int y = 0; y < h; ++y) {
    if (build.RepeatsMirrorRow(y)) continue;
    const Reach ry = AxisReach(y, key.g[2], key.g[3]);
    const float ty = std::min(ry.lo, ry.hi);
    const bool deep = ty > -0.5f && ty >= plain;
    if (deep && deepRow >= 0) {
      build.CopyRow(y, deepRow);
      continue;
    }
    build.Begin(y);
    if (ty <= -0.5f) {
      build.Clear(0, w);
      build.End();
      continue;
    }
    auto cls = [&](int x) { return shader.Classify(xs[static_cast<std::size_t>(x)], ry); };
    const int b1 = FirstTrue(0, mid, guess[0], [&](int x) { return cls(x) != Pure::Clear; });
    const int b2 = FirstTrue(b1, mid, std::max(guess[1], b1), [&](int x) { return cls(x) == Pure::Fill; });
    const int b3 = FirstTrue(mid, w, guess[2], [&](int x) { return cls(x) != Pure::Fill; });
    const int b4 = FirstTrue(b3, w, std::max(guess[3], b3), [&](int x) { return cls(x) == Pure::Clear; });
    bool plainKnown = false;
    BoxShader::Cover plainCover{};
    auto shade = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        if (x >= plainFrom && x < plainTo) {
          if (!plainKnown) {
            plainCover = shader.Coverage(xs[static_cast<std::size_t>(plainFrom)], ry);
            plainKnown = true;
          }
          const int end = std::min(to, plainTo);
          build.Run(x, end, plainCover);
          x = end - 1;
          continue;
        }
        const int m = build.MirrorOfColumn(x);
        if (m != x)
          build.Mirror(x, m);
        else
          build.Pixel(x, shader.Coverage(xs[static_cast<std::size_t>(x)], ry));
      }
    };
    build.Row(b1, b2, b3, b4, shade);
    guess[0] = b1;
    guess[1] = b2;
    guess[2] = b3;
    guess[3] = b4;
    if (deep) deepRow = y;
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
// passed along both axes. Along a row both are ranges of the distance from
// the centre column, each cut a pixel short for rounding; the margin covers
// the rounding of the shader's own sums.
void PaintEllipse(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* pixels, BoxCoverage& out) {
  const int w = key.w;
  const int h = key.h;
  BoxWriter build(key, layout, pixels, out);
  const BoxShader& shader = build.shader();
  const double outline = key.c2.a > 0 ? std::max(static_cast<double>(key.g[5]) * kQuarter, 0.0) : 0.0;
  constexpr double kHalfDiagonal = 0.7072;
  constexpr double kMargin = 0.01;
  // Along x: the centre, the semi-axis and the columns far enough from the
  // sides for the outline's band to be passed.
  const double lo = static_cast<double>(key.g[0]) * kQuarter;
  const double hi = static_cast<double>(key.g[1]) * kQuarter;
  const double cx = (lo + hi) * 0.5;
  const double ax = std::max((hi - lo) * 0.5, 1e-3);
  const int bandFrom = static_cast<int>(std::ceil(lo + outline)) + 1;
  const int bandTo = static_cast<int>(std::floor(hi - outline - 1.0)) - 1;
  auto clampX = [w](double v) { return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(w) + 1.0)); };
  for (int y = 0; y < h; ++y) {
    if (build.RepeatsMirrorRow(y)) continue;
    build.Begin(y);
    const Reach ry = AxisReach(y, key.g[2], key.g[3]);
    const double ay = std::max((static_cast<double>(ry.lo) + ry.hi) * 0.5, 1e-3);
    const double v = (static_cast<double>(ry.lo) - ry.hi) * 0.5 / ay;
    const double a = std::min(ax, ay);
    // [clearTo, clearFrom): not plainly clear; [fillFrom, fillTo): plainly fill.
    int clearTo = 0;
    int clearFrom = w;
    int fillFrom = 0;
    int fillTo = 0;
    if (a >= 1.0) {
      const double out2 = (1.0 + (kHalfDiagonal + kMargin) / a) * (1.0 + (kHalfDiagonal + kMargin) / a) - v * v;
      if (out2 < 0.0) {
        clearFrom = clearTo;  // the whole row
      } else {
        const double r = ax * std::sqrt(out2);
        clearTo = std::clamp(clampX(std::floor(cx - r - 0.5)), 0, w);
        clearFrom = std::clamp(clampX(std::ceil(cx + r - 0.5)) + 1, clearTo, w);
      }
      const double inside = 1.0 - (outline + kHalfDiagonal + kMargin) / a;
      const double in2 = inside * inside - v * v;
      if (inside > 0.0 && in2 > 0.0 && std::min(ry.lo, ry.hi) >= outline + 0.5) {
        const double r = ax * std::sqrt(in2);
        fillFrom = std::max(clampX(std::ceil(cx - r - 0.5)) + 1, bandFrom);
        fillTo = std::min(clampX(std::floor(cx + r - 0.5)) - 1, bandTo) + 1;
        fillFrom = std::clamp(fillFrom, clearTo, clearFrom);
        fillTo = std::clamp(fillTo, fillFrom, clearFrom);
      }
    }
    if (fillFrom >= fillTo) fillFrom = fillTo = clearFrom;
    auto shade = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        if (const int m = build.MirrorOfColumn(x); m != x)
          build.Mirror(x, m);
        else
          build.Pixel(x, shader.Coverage(AxisReach(x, key.g[0], key.g[1]), ry));
      }
    };
    build.Row(clearTo, fillFrom, fillTo, clearFrom, shade);
  }
}

// The key's pixels, its coverage noted in `out`.
void PaintBox(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* pixels, BoxCoverage& out) {
  if (key.kind == ShapeKey::Kind::Ellipse)
    PaintEllipse(key, layout, pixels, out);
  else
    PaintRoundedRect(key, layout, pixels, out);
}

// The key's pixels from a coverage noted before: the geometry's work is
// done, only colours are worked out.
void ColourBox(const ShapeKey& key, const BoxCoverage& c, const PixelLayout& layout, std::uint32_t* out) {
  const BoxShader shader = ShaderFor(key);
  Packer pack(layout, key.backdrop);
  const auto w = static_cast<std::size_t>(c.w);
  for (int y = 0; y < c.h; ++y) {
    const BoxCoverage::Row& r = c.rows[static_cast<std::size_t>(y)];
    std::uint32_t* row = out + static_cast<std::size_t>(y) * w;
    if (r.copyOf >= 0) {
      const std::uint32_t* same = out + static_cast<std::size_t>(r.copyOf) * w;
      std::copy(same, same + w, row);
      continue;
    }
    for (std::uint32_t k = r.first; k < r.first + r.count; ++k) {
      const BoxCoverage::Span& sp = c.spans[k];
      if (sp.run) {
        std::fill(row + sp.from, row + sp.to, pack(shader.Colour(sp.cover)));
      } else {
        const BoxShader::Cover* covers = c.each.data() + sp.at;
        for (int x = sp.from; x < sp.to; ++x) row[x] = pack(shader.Colour(covers[x - sp.from]));
      }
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
    case ShapeKey::Kind::Ellipse: {
      BoxCoverage c;
      PaintBox(key, layout, out, c);
      return;
    }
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

namespace {

// A key with its colours left out: what a box's coverage depends on.
ShapeKey GeometryOf(const ShapeKey& key) {
  ShapeKey g = key;
  g.c1 = g.c2 = g.backdrop = eng::Color{0, 0, 0, 0};
  return g;
}

}  // namespace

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
  pixels_.resize(static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h));
  const bool box = key.kind == ShapeKey::Kind::RoundedRect || key.kind == ShapeKey::Kind::Ellipse;
  std::shared_ptr<const BoxCoverage> cover = box ? FindCover(GeometryOf(key)) : nullptr;
  const bool known = cover != nullptr;
  if (known) ++stats_.recoloured;
  Rasterize(key, cover, pixels_.data());
  if (box && !known) KeepCover(GeometryOf(key), std::move(cover));
  return Insert(r, key, pixels_.data());
}

std::shared_ptr<const BoxCoverage> ShapeCache::FindCover(const ShapeKey& geometry) const {
  const auto it = covers_.find(geometry);
  return it != covers_.end() ? it->second : nullptr;
}

void ShapeCache::KeepCover(const ShapeKey& geometry, std::shared_ptr<const BoxCoverage> cover) {
  if (!cover || covers_.count(geometry)) return;
  coverBytes_ += cover->Bytes();
  covers_.emplace(geometry, std::move(cover));
  coverOrder_.push_back(geometry);
  while (coverOrder_.size() > 1 && (coverOrder_.size() > kMaxCovers || coverBytes_ > kMaxCoverBytes)) {
    const auto it = covers_.find(coverOrder_.front());
    coverBytes_ -= it->second->Bytes();
    covers_.erase(it);
    coverOrder_.pop_front();
  }
}

void ShapeCache::Rasterize(const ShapeKey& key, std::shared_ptr<const BoxCoverage>& cover, std::uint32_t* out) const {
  if (key.kind != ShapeKey::Kind::RoundedRect && key.kind != ShapeKey::Kind::Ellipse) {
    RasterizePacked(key, layout_, out);
    return;
  }
  if (cover) {
    ColourBox(key, *cover, layout_, out);
    return;
  }
  auto made = std::make_shared<BoxCoverage>();
  PaintBox(key, layout_, out, *made);
  cover = std::move(made);
}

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
  // Boxes whose geometry was met before are only coloured. The helpers read
  // only their own item's coverage: a new one is kept on this thread once its
  // item is over.
  std::vector<std::shared_ptr<const BoxCoverage>> covers(keys.size());
  std::vector<std::uint8_t> known(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    covers[k] = FindCover(GeometryOf(keys[k]));
    known[k] = covers[k] != nullptr;
  }
  // Each shape's texture is made as soon as its pixels are, while the
  // helpers go on with the others.
  PaintHelpers().RunInOrder(
      keys.size(), [&](std::size_t k) { Rasterize(keys[k], covers[k], out[k].get()); }, pixels >= kWidePixels,
      [&](std::size_t k) {
        if (!known[k]) KeepCover(GeometryOf(keys[k]), std::move(covers[k]));
        if (index_.find(keys[k]) != index_.end()) return;
        ++stats_.renders;
        if (known[k]) ++stats_.recoloured;
        Insert(r, keys[k], out[k].get());
        out[k].reset();
      });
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
