#include "frontend/sdl/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;
// Width of the soft rim, in target pixels.
constexpr float kFeather = 1.0f;

SDL_Color ToSdl(eng::Color c, float alphaScale) {
  const float a = std::clamp(c.a * alphaScale, 0.0f, 255.0f);
  return SDL_Color{c.r, c.g, c.b, static_cast<Uint8>(a + 0.5f)};
}

SDL_FPoint Dir(float angle) { return {std::cos(angle), std::sin(angle)}; }

}  // namespace

int ArcSegments(float radius, float sweep) {
  if (radius < 0.5f) return 1;
  const float maxError = 0.2f;
  const float step = 2.0f * std::acos(std::max(0.0f, 1.0f - maxError / (radius + kFeather)));
  const int n = static_cast<int>(std::ceil(sweep / std::max(step, 0.01f)));
  const int cap = std::max(4, static_cast<int>(std::ceil(sweep / (kPi / 2) * 64)));
  return std::clamp(n, 1, cap);
}

int Mesh::AddRing(float offset, bool useOutline, eng::Color outline, float alphaScale) {
  const int base = static_cast<int>(vertices_.size());
  for (const RimPoint& p : rim_) {
    const float k = p.r + offset;
    const SDL_FPoint& dir = k >= 0.0f ? p.d : p.s;
    SDL_Vertex v;
    v.position = {p.c.x + dir.x * k, p.c.y + dir.y * k};
    v.color = ToSdl(useOutline ? outline : p.fill, alphaScale);
    v.tex_coord = {0.0f, 0.0f};
    vertices_.push_back(v);
  }
  return base;
}

void Mesh::AddConvex(float inradius, eng::Color outline, float outlineWidth) {
  const int n = static_cast<int>(rim_.size());
  if (n < 3 || inradius <= 0.0f) return;
  const float half = kFeather * 0.5f;
  // A shape thinner than the rim: draw what there is, fainter.
  const float coverage = std::min(1.0f, 2.0f * inradius / kFeather);
  auto inset = [&](float depth) { return -std::min(depth, inradius); };
  // Each quad of a ring is two triangles; all first halves go before all
  // second halves so neighbours in the list rarely share an edge (see Tri).
  auto strip = [&](int ra, int rb) {
    for (int i = 0; i < n; ++i) Tri(ra + i, ra + (i + 1) % n, rb + (i + 1) % n);
    for (int i = 0; i < n; ++i) Tri(ra + i, rb + (i + 1) % n, rb + i);
  };

  const bool hasOutline = outlineWidth > 0.0f && outline.a > 0;
  int inner;
  if (!hasOutline) {
    const int rim = AddRing(half, false, outline, 0.0f);
    inner = AddRing(inset(half), false, outline, coverage);
    strip(rim, inner);
  } else {
    // Outline thinner than a pixel: a pixel-wide band, fainter.
    const float width = std::max(outlineWidth, kFeather);
    const float outlineAlpha = coverage * std::min(1.0f, outlineWidth / kFeather);
    const int rim = AddRing(half, true, outline, 0.0f);
    const int outer = AddRing(inset(half), true, outline, outlineAlpha);
    strip(rim, outer);
    int last = outer;
    if (width > kFeather) {
      last = AddRing(inset(width - half), true, outline, outlineAlpha);
      strip(outer, last);
    }
    // The outline blends into the fill over one pixel (into nothing when the
    // fill is transparent, which softens the inner edge).
    inner = AddRing(inset(width + half), false, outline, coverage);
    strip(last, inner);
  }
  bool anyFill = false;
  for (const RimPoint& p : rim_) anyFill = anyFill || p.fill.a > 0;
  if (!anyFill) return;
  FillInterior(inner, n);
}

void Mesh::FillInterior(int base, int n) {
  // A zig-zag from the top vertex down both sides rather than a fan: each
  // triangle then covers one horizontal band, which matters to a software
  // rasteriser that walks every triangle's bounding box.
  auto y = [&](int k) { return vertices_[static_cast<std::size_t>(base + k)].position.y; };
  int top = 0;
  for (int k = 1; k < n; ++k)
    if (y(k) < y(top)) top = k;
  auto next = [&](int k) { return (k + 1) % n; };
  auto prev = [&](int k) { return (k + n - 1) % n; };
  // Walk down both sides; the triangles are then put in the list even ones
  // first, odd ones after, so that neighbours in the list share at most one
  // corner.
  order_.clear();
  int a = next(top);
  int c = prev(top);
  order_.insert(order_.end(), {top, a, c});
  while (next(a) != c) {
    if (y(next(a)) <= y(prev(c))) {
      order_.insert(order_.end(), {a, next(a), c});
      a = next(a);
    } else {
      order_.insert(order_.end(), {a, prev(c), c});
      c = prev(c);
    }
  }
  const std::size_t count = order_.size() / 3;
  for (const std::size_t first : {std::size_t{0}, std::size_t{1}})
    for (std::size_t t = first; t < count; t += 2)
      Tri(base + order_[3 * t], base + order_[3 * t + 1], base + order_[3 * t + 2]);
}

void Mesh::Tri(int i0, int i1, int i2) {
  // SDL's software renderer draws two consecutive triangles that share an
  // edge and look like the halves of an upright rectangle as one filled
  // rectangle. Its test is loose and its rectangle does not meet the
  // neighbouring triangles exactly, which shows as seams and doubled
  // translucency. An empty triangle in between keeps every triangle a
  // triangle (other renderers just skip it).
  const std::size_t size = indices_.size();
  if (size >= 3) {
    const int* last = &indices_[size - 3];
    int shared = 0;
    for (const int k : {i0, i1, i2}) shared += (k == last[0] || k == last[1] || k == last[2]) ? 1 : 0;
    if (shared >= 2) {
      if (spacer_ < 0) {
        spacer_ = static_cast<int>(vertices_.size());
        vertices_.push_back(SDL_Vertex{{-16.0f, -16.0f}, {0, 0, 0, 0}, {0.0f, 0.0f}});
      }
      indices_.insert(indices_.end(), {spacer_, spacer_, spacer_});
    }
  }
  indices_.insert(indices_.end(), {i0, i1, i2});
}

void Mesh::AddRoundedRect(SDL_FPoint c, float w, float h, float radius, eng::Color fill, eng::Color outline,
                          float outlineWidth) {
  if (w <= 0.0f || h <= 0.0f) return;
  const float hw = w * 0.5f;
  const float hh = h * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  rim_.clear();
  // Corners in order around the box (y down): top-left, top-right,
  // bottom-right, bottom-left; each arc sweeps a quarter turn.
  struct Corner {
    float sx, sy, start;
  };
  const Corner corners[4] = {{-1, -1, kPi}, {1, -1, 1.5f * kPi}, {1, 1, 0.0f}, {-1, 1, 0.5f * kPi}};
  const int seg = r >= 0.5f ? ArcSegments(r, kPi / 2) : 0;
  for (const Corner& k : corners) {
    const SDL_FPoint s{k.sx, k.sy};
    const SDL_FPoint cc{c.x + k.sx * (hw - r), c.y + k.sy * (hh - r)};
    if (seg == 0) {
      rim_.push_back({cc, s, s, r, fill});
      continue;
    }
    for (int i = 0; i <= seg; ++i) {
      const float a = k.start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(seg);
      rim_.push_back({cc, Dir(a), s, r, fill});
    }
  }
  AddConvex(std::min(hw, hh), outline, outlineWidth);
}

void Mesh::AddEllipse(SDL_FPoint c, float w, float h, eng::Color fill, eng::Color outline, float outlineWidth) {
  if (w <= 0.0f || h <= 0.0f) return;
  const float rx = w * 0.5f;
  const float ry = h * 0.5f;
  const int seg = std::max(8, ArcSegments(std::max(rx, ry), 2 * kPi));
  rim_.clear();
  for (int i = 0; i < seg; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
    const SDL_FPoint onCurve{c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
    // Offsetting along the curve's normal keeps an outline even all round.
    SDL_FPoint nrm{ry * std::cos(a), rx * std::sin(a)};
    const float len = std::hypot(nrm.x, nrm.y);
    nrm = {nrm.x / len, nrm.y / len};
    rim_.push_back({onCurve, nrm, nrm, 0.0f, fill});
  }
  AddConvex(std::min(rx, ry), outline, outlineWidth);
}

void Mesh::AddLine(SDL_FPoint a, SDL_FPoint b, float wa, float wb, eng::Color ca, eng::Color cb, bool roundCaps) {
  const float ra = std::max(wa, 0.0f) * 0.5f;
  const float rb = std::max(wb, 0.0f) * 0.5f;
  if (ra <= 0.0f && rb <= 0.0f) return;
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len = std::hypot(dx, dy);
  rim_.clear();
  const SDL_FPoint none{0.0f, 0.0f};
  if (len < 1e-4f || len <= std::fabs(ra - rb)) {
    // One end swallows the other: a dot (round caps) or nothing to show.
    if (!roundCaps) return;
    const bool aBig = ra >= rb;
    const SDL_FPoint cc = aBig ? a : b;
    const float r = aBig ? ra : rb;
    const int seg = std::max(8, ArcSegments(r, 2 * kPi));
    for (int i = 0; i < seg; ++i)
      rim_.push_back({cc, Dir(2 * kPi * static_cast<float>(i) / static_cast<float>(seg)), none, r, aBig ? ca : cb});
    AddConvex(r, eng::Color{0, 0, 0, 0}, 0.0f);
    return;
  }
  const float ux = dx / len;
  const float uy = dy / len;
  if (!roundCaps) {
    // Square ends: a quad, its corners mitred so the rim stays even.
    const SDL_FPoint v{-uy, ux};
    auto corner = [&](SDL_FPoint p, float r, float side, float along, eng::Color col) {
      const SDL_FPoint m{v.x * side + ux * along, v.y * side + uy * along};
      rim_.push_back({{p.x + v.x * side * r, p.y + v.y * side * r}, m, m, 0.0f, col});
    };
    corner(a, ra, 1, -1, ca);
    corner(b, rb, 1, 1, cb);
    corner(b, rb, -1, 1, cb);
    corner(a, ra, -1, -1, ca);
    AddConvex(std::min(ra, rb), eng::Color{0, 0, 0, 0}, 0.0f);
    return;
  }
  // The hull of the two end circles: the tangents touch both circles where
  // the normal makes angle beta with the direction a -> b.
  const float beta = std::acos(std::clamp((ra - rb) / len, -1.0f, 1.0f));
  const float theta = std::atan2(uy, ux);
  const int segB = std::max(1, ArcSegments(rb, 2 * beta));
  for (int i = 0; i <= segB; ++i) {
    const float ang = theta + beta - 2 * beta * static_cast<float>(i) / static_cast<float>(segB);
    rim_.push_back({b, Dir(ang), none, rb, cb});
  }
  const float sweepA = 2 * kPi - 2 * beta;
  const int segA = std::max(1, ArcSegments(ra, sweepA));
  for (int i = 0; i <= segA; ++i) {
    const float ang = theta - beta - sweepA * static_cast<float>(i) / static_cast<float>(segA);
    rim_.push_back({a, Dir(ang), none, ra, ca});
  }
  AddConvex(std::min(ra, rb) > 0.0f ? std::min(ra, rb) : std::max(ra, rb) * 0.5f, eng::Color{0, 0, 0, 0}, 0.0f);
}

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// How much of a pixel lies inside a straight edge that passes at signed
// distance d from its centre (positive: the centre is outside), with unit
// normal n: the exact area, a ramp for upright edges and a smoothed one for
// slanted edges. Curves take the tangent line.
float EdgeCover(float d, SDL_FPoint n) {
  float a = std::fabs(n.x);
  float b = std::fabs(n.y);
  if (a < b) std::swap(a, b);
  const float s = -d;
  const float h = 0.5f * (a + b);  // half the pixel's extent along the normal
  if (s <= -h) return 0.0f;
  if (s >= h) return 1.0f;
  if (b < 1e-3f) return Clamp01(s / a + 0.5f);
  const float m = 0.5f * (a - b);  // where the pixel's cross-section stops being full
  if (s < -m) return (s + h) * (s + h) / (2.0f * a * b);
  if (s > m) return 1.0f - (h - s) * (h - s) / (2.0f * a * b);
  return b / (2.0f * a) + (s + m) / a;
}

// How much of the pixel's width along one axis lies inside the box.
float AxisCover(Reach a) { return Clamp01(std::min(a.lo + 0.5f, 1.0f) + std::min(a.hi + 0.5f, 1.0f) - 1.0f); }

eng::Color Straight(float r, float g, float b, float alpha) {
  if (!(alpha >= 0.5f)) return eng::Color{0, 0, 0, 0};
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  return eng::Color{byte(r), byte(g), byte(b), byte(alpha)};
}

}  // namespace

BoxShader::BoxShader(bool ellipse, float radius, float outlineWidth, eng::Color fill, eng::Color outline)
    : ellipse_(ellipse),
      radius_(std::max(radius, 0.0f)),
      outlineWidth_(outline.a > 0 ? std::max(outlineWidth, 0.0f) : 0.0f),
      fill_(fill),
      outline_(outline),
      plainInside_(std::max(radius_, outlineWidth_ + 0.5f) + 0.5f) {}

float BoxShader::Distance(Reach x, Reach y, SDL_FPoint& normal) const {
  if (ellipse_) {
    const float ax = std::max((x.lo + x.hi) * 0.5f, 1e-3f);
    const float ay = std::max((y.lo + y.hi) * 0.5f, 1e-3f);
    const float px = (x.lo - x.hi) * 0.5f;
    const float py = (y.lo - y.hi) * 0.5f;
    // First-order distance to the curve: exact for circles, close near the
    // edge of any ellipse, which is where it matters.
    const float k0 = std::sqrt((px / ax) * (px / ax) + (py / ay) * (py / ay));
    const float gx = px / (ax * ax);
    const float gy = py / (ay * ay);
    const float k1 = std::sqrt(gx * gx + gy * gy);
    if (!(k1 > 1e-12f)) {
      normal = {1.0f, 0.0f};
      return -std::min(ax, ay);
    }
    normal = {gx / k1, gy / k1};
    return k0 * (k0 - 1.0f) / k1;
  }
  const float qx = radius_ - std::min(x.lo, x.hi);
  const float qy = radius_ - std::min(y.lo, y.hi);
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  const float arc = std::sqrt(ox * ox + oy * oy);
  if (ox > 0.0f && oy > 0.0f) {
    normal = {ox / arc, oy / arc};
  } else {
    normal = qx >= qy ? SDL_FPoint{1.0f, 0.0f} : SDL_FPoint{0.0f, 1.0f};
  }
  return arc + std::min(std::max(qx, qy), 0.0f) - radius_;
}

BoxShader::Pure BoxShader::Classify(Reach x, Reach y, float& d, SDL_FPoint& n) const {
  const float tx = std::min(x.lo, x.hi);
  const float ty = std::min(y.lo, y.hi);
  // Most pixels are plainly outside, or inside past the rounded corners and
  // the outline; they need no distance.
  if (tx <= -0.5f || ty <= -0.5f) return Pure::Clear;
  if (!ellipse_ && tx >= plainInside_ && ty >= plainInside_) return Pure::Fill;
  d = Distance(x, y, n);
  // A pixel reaches at most 0.71 from its centre: past that from the edge it
  // is wholly outside, or (away from thin parts) wholly fill.
  constexpr float kHalfDiagonal = 0.7072f;
  if (d >= kHalfDiagonal) return Pure::Clear;
  if (d + outlineWidth_ <= -kHalfDiagonal && tx >= outlineWidth_ + 0.5f && ty >= outlineWidth_ + 0.5f)
    return Pure::Fill;
  return Pure::Mixed;
}

BoxShader::Cover BoxShader::Coverage(Reach x, Reach y) const {
  float d = 0.0f;
  SDL_FPoint n{};
  switch (Classify(x, y, d, n)) {
    case Pure::Clear:
      return Cover{0.0f, 0.0f};
    case Pure::Fill:
      return Cover{1.0f, 1.0f};
    case Pure::Mixed:
      break;
  }
  // The box's own coverage caps the curve's: exact at sharp corners and for
  // shapes thinner than a pixel.
  const float outer = std::min(EdgeCover(d, n), AxisCover(x) * AxisCover(y));
  float inner = outer;
  if (outlineWidth_ > 0.0f) {
    const float w = outlineWidth_;
    const float box = AxisCover(Reach{x.lo - w, x.hi - w}) * AxisCover(Reach{y.lo - w, y.hi - w});
    inner = std::min({EdgeCover(d + w, n), box, outer});
  }
  return Cover{outer, inner};
}

eng::Color BoxShader::Colour(Cover c) const {
  // Fill and outline lie side by side; a pixel on their border takes both
  // by their shares. All fill (1, 1) gives the fill colour as it is,
  // nothing (0, 0) gives clear.
  const float fa = fill_.a * c.inner;
  const float oa = outlineWidth_ > 0.0f ? outline_.a * (c.outer - c.inner) : 0.0f;
  const float alpha = fa + oa;
  if (!(alpha > 0.0f)) return eng::Color{0, 0, 0, 0};
  // One part alone keeps its own colour.
  if (oa <= 0.0f) return Straight(fill_.r, fill_.g, fill_.b, alpha);
  if (fa <= 0.0f) return Straight(outline_.r, outline_.g, outline_.b, alpha);
  const float k = 1.0f / alpha;
  return Straight((fill_.r * fa + outline_.r * oa) * k, (fill_.g * fa + outline_.g * oa) * k,
                  (fill_.b * fa + outline_.b * oa) * k, alpha);
}

eng::Color BoxShader::Shade(Reach x, Reach y) const { return Colour(Coverage(x, y)); }

StrokeShader::StrokeShader(SDL_FPoint a, SDL_FPoint b, float ra, float rb, eng::Color ca, eng::Color cb, bool roundCaps)
    : a_(a), ra_(std::max(ra, 0.0f)), rb_(std::max(rb, 0.0f)), ca_(ca), cb_(cb), roundCaps_(roundCaps) {
  if (ra_ <= 0.0f && rb_ <= 0.0f) {
    empty_ = true;
    return;
  }
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  len_ = std::sqrt(dx * dx + dy * dy);
  if (len_ < 1e-4f || len_ <= std::fabs(ra_ - rb_)) {
    // One end swallows the other: a dot (round caps) or nothing to show.
    dot_ = roundCaps_;
    empty_ = !roundCaps_;
    if (dot_ && rb_ > ra_) {
      a_ = b;
      std::swap(ra_, rb_);
      ca_ = cb;
    }
    return;
  }
  u_ = {dx / len_, dy / len_};
  // Strokes thinner than a pixel are drawn a pixel wide and fainter, so the
  // radii used for the outline are at least half a pixel.
  reach_ = std::max({ra_, rb_, 0.5f}) + 0.5f;
  sinTaper_ = (std::max(ra_, 0.5f) - std::max(rb_, 0.5f)) / len_;
  cosTaper_ = std::sqrt(std::max(0.0f, 1.0f - sinTaper_ * sinTaper_));
}

bool StrokeShader::RowSpan(float y, float& x0, float& x1) const {
  if (empty_) return false;
  x0 = -kFarEdge;
  x1 = kFarEdge;
  if (dot_) return true;
  // The band Shade looks at, |across| < reach and -reach < along < len + reach,
  // met by the row: both are linear in x. A pixel of margin covers rounding.
  const float vy = y - a_.y;
  auto clip = [&](float slope, float offset, float lo, float hi) {
    // lo < offset + slope * (x - a.x) < hi
    if (std::fabs(slope) < 1e-6f) return offset > lo - 1.0f && offset < hi + 1.0f;
    float p = a_.x + (lo - offset) / slope;
    float q = a_.x + (hi - offset) / slope;
    if (p > q) std::swap(p, q);
    x0 = std::max(x0, p - 1.0f);
    x1 = std::min(x1, q + 1.0f);
    return x0 <= x1;
  };
  return clip(u_.y, -vy * u_.x, -reach_, reach_) && clip(u_.x, vy * u_.y, -reach_, len_ + reach_);
}

eng::Color StrokeShader::Shade(float x, float y) const {
  if (empty_) return eng::Color{0, 0, 0, 0};
  const float vx = x - a_.x;
  const float vy = y - a_.y;
  if (dot_) {
    const float len = std::sqrt(vx * vx + vy * vy);
    const SDL_FPoint n = len > 1e-6f ? SDL_FPoint{vx / len, vy / len} : SDL_FPoint{1.0f, 0.0f};
    const float cover = EdgeCover(len - std::max(ra_, 0.5f), n) * std::min(1.0f, 2.0f * ra_);
    return Straight(ca_.r, ca_.g, ca_.b, ca_.a * cover);
  }
  const float along = vx * u_.x + vy * u_.y;
  const float crossed = vx * u_.y - vy * u_.x;
  const float across = std::fabs(crossed);
  // Plainly outside the band the stroke lies in: no distance needed.
  if (across >= reach_ || along <= -reach_ || along >= len_ + reach_) return eng::Color{0, 0, 0, 0};
  const float t = Clamp01(along / len_);
  const float r1 = std::max(ra_, 0.5f);
  const float r2 = std::max(rb_, 0.5f);
  // Unit vector across the stroke, towards the pixel, in pixels.
  const float side = crossed >= 0.0f ? 1.0f : -1.0f;
  const SDL_FPoint w{u_.y * side, -u_.x * side};
  float d;
  SDL_FPoint n;
  auto radial = [&](float px, float py, float r) {
    const float len = std::sqrt(px * px + py * py);
    n = len > 1e-6f ? SDL_FPoint{px / len, py / len} : SDL_FPoint{1.0f, 0.0f};
    return len - r;
  };
  if (roundCaps_) {
    // The hull of the two end discs: the tangent touches them where the
    // outward normal is (cosTaper, sinTaper) in (across, along).
    const float k = cosTaper_ * along - sinTaper_ * across;
    if (k < 0.0f) {
      d = radial(vx, vy, r1);
    } else if (k > cosTaper_ * len_) {
      d = radial(vx - u_.x * len_, vy - u_.y * len_, r2);
    } else {
      d = across * cosTaper_ + along * sinTaper_ - r1;
      n = {w.x * cosTaper_ + u_.x * sinTaper_, w.y * cosTaper_ + u_.y * sinTaper_};
    }
  } else {
    const float sideDist = (across - (r1 + (r2 - r1) * t)) * cosTaper_;
    const float end = std::max(-along, along - len_);
    if (sideDist >= end) {
      d = sideDist;
      n = {w.x * cosTaper_ + u_.x * sinTaper_, w.y * cosTaper_ + u_.y * sinTaper_};
    } else {
      d = end;
      n = u_;
    }
  }
  // A pixel reaches at most 0.71 from its centre.
  if (d >= 0.7072f) return eng::Color{0, 0, 0, 0};
  const float thin = std::min(1.0f, 2.0f * (ra_ + (rb_ - ra_) * t));
  const float cover = (d <= -0.7072f ? 1.0f : EdgeCover(d, n)) * thin;
  if (ca_ == cb_) return Straight(ca_.r, ca_.g, ca_.b, ca_.a * cover);
  auto mix = [t](std::uint8_t p, std::uint8_t q) { return p + (static_cast<float>(q) - p) * t; };
  return Straight(mix(ca_.r, cb_.r), mix(ca_.g, cb_.g), mix(ca_.b, cb_.b), mix(ca_.a, cb_.a) * cover);
}

}  // namespace eng::sdl
