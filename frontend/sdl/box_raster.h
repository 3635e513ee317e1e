#pragma once
// Inside the shape cache: boxes painted row by row, and what covers each of
// their pixels kept so that new colours of the same box cost only colouring.
#include <cstdint>
#include <vector>

#include "frontend/sdl/geometry.h"
#include "frontend/sdl/shape_cache.h"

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

inline constexpr float kQuarter = 1.0f / static_cast<float>(kSubpixel);

// Reach of pixel `i` to edges given in quarter pixels (far edges stay far).
inline Reach AxisReach(int i, std::int32_t lo, std::int32_t hi) {
  const float centre = static_cast<float>(i) + 0.5f;
  return Reach{lo <= -ShapeKey::kFarQuarter ? kFarEdge : centre - static_cast<float>(lo) * kQuarter,
               hi >= ShapeKey::kFarQuarter ? kFarEdge : static_cast<float>(hi) * kQuarter - centre};
}

inline BoxShader ShaderFor(const ShapeKey& key) {
  return BoxShader(key.kind == ShapeKey::Kind::Ellipse, static_cast<float>(key.g[4]) * kQuarter,
                   static_cast<float>(key.g[5]) * kQuarter, key.c1, key.c2);
}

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

// The key's pixels, its coverage noted in `out`.
void PaintBox(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* pixels, BoxCoverage& out);
// The key's pixels from a coverage noted before: the geometry's work is
// done, only colours are worked out.
void ColourBox(const ShapeKey& key, const BoxCoverage& c, const PixelLayout& layout, std::uint32_t* out);

}  // namespace eng::sdl
