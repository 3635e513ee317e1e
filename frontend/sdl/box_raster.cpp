#include "frontend/sdl/box_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::sdl {

namespace {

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

}  // namespace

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

}  // namespace eng::sdl
