#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng::sdl {

// Triangles for SDL_RenderGeometry, in target pixels (y down). Every shape is
// a convex outline with a feathered rim one pixel wide: the renderer fills
// triangles without anti-aliasing, and the rim fading to transparent is what
// makes edges look smooth.
class Mesh {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
    spacer_ = -1;
  }
  bool empty() const { return indices_.empty(); }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  // A rounded rectangle (radius 0: sharp corners) centred on c. The outline,
  // when its width and alpha are above 0, lies inside the w x h box.
  void AddRoundedRect(SDL_FPoint c, float w, float h, float radius, eng::Color fill, eng::Color outline,
                      float outlineWidth);
  void AddEllipse(SDL_FPoint c, float w, float h, eng::Color fill, eng::Color outline, float outlineWidth);
  // A stroke from a to b whose width and colour run from (wa, ca) to (wb, cb);
  // round caps make consecutive segments of a path read as one stroke.
  void AddLine(SDL_FPoint a, SDL_FPoint b, float wa, float wb, eng::Color ca, eng::Color cb, bool roundCaps);

 private:
  // One point of a convex outline, movable along its normal: at offset k
  // (outward positive) it sits at c + d*(r+k), or at c + s*(r+k) once r+k < 0
  // (a rounded corner shrinking to a sharp one).
  struct RimPoint {
    SDL_FPoint c, d, s;
    float r;
    eng::Color fill;
  };
  // Fills the convex outline in rim_. `inradius` bounds how far rings may move
  // inwards.
  void AddConvex(float inradius, eng::Color outline, float outlineWidth);
  int AddRing(float offset, bool useOutline, eng::Color outline, float alphaScale);
  // Triangles filling the convex ring of n vertices starting at base.
  void FillInterior(int base, int n);
  void Tri(int i0, int i1, int i2);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int spacer_ = -1;  // an invisible vertex for empty triangles (see Tri)
  // Scratch, kept to avoid allocating per shape.
  std::vector<RimPoint> rim_;
  std::vector<int> order_;
};

// Segments for an arc of `radius` pixels spanning `sweep` radians, so that the
// chord error stays near a fifth of a pixel.
int ArcSegments(float radius, float sweep);

// Exact-coverage shading, for shapes rasterised into textures: the colour
// (straight alpha) of one pixel, from how much of it each part of the shape
// covers. Straight edges get their exact area share; curved ones the share
// of the tangent line through the pixel, which is within a few hundredths.

// Distances along one axis from a pixel centre to a box's low and high
// edges, positive inside. A piece of a bigger box sets the far edge to
// kFarEdge.
struct Reach {
  float lo;
  float hi;
};
constexpr float kFarEdge = 1.0e7f;

class BoxShader {
 public:
  // `radius` is at most half the smaller side (the caller knows the whole
  // box, a piece does not). The outline lies inside the box.
  BoxShader(bool ellipse, float radius, float outlineWidth, eng::Color fill, eng::Color outline);
  eng::Color Shade(Reach x, Reach y) const;
  // Shade in two steps: how much of the pixel the outline and the inside
  // (fill) of the box cover, which depends on the geometry alone, and the
  // colour those shares make. Shade(x, y) == Colour(Coverage(x, y)).
  struct Cover {
    float outer;  // the whole box, outline included
    float inner;  // the fill inside the outline
    bool operator==(const Cover& o) const { return outer == o.outer && inner == o.inner; }
  };
  Cover Coverage(Reach x, Reach y) const;
  eng::Color Colour(Cover c) const;
  // What Shade gives a pixel without working out its coverage: nothing,
  // the fill colour alone, or a mix that Shade must compute.
  enum class Pure : std::uint8_t { Clear, Fill, Mixed };
  Pure Classify(Reach x, Reach y) const {
    float d = 0.0f;
    SDL_FPoint n{};
    return Classify(x, y, d, n);
  }
  // The colour of a pixel that is all fill (straight alpha; clear when the
  // fill is).
  eng::Color fillColor() const { return fill_.a > 0 ? fill_ : eng::Color{0, 0, 0, 0}; }
  // A rounded box is the same along an axis wherever the pixel reaches this
  // far into the box along the other one (past its corners and outline).
  float plainInside() const { return ellipse_ ? kFarEdge : plainInside_; }

 private:
  // Signed distance to the edge, negative inside, and the edge's normal.
  float Distance(Reach x, Reach y, SDL_FPoint& normal) const;
  // The pure cases; for a mixed pixel also its distance and normal.
  Pure Classify(Reach x, Reach y, float& d, SDL_FPoint& normal) const;
  bool ellipse_;
  float radius_;
  float outlineWidth_;
  eng::Color fill_;
  eng::Color outline_;
  float plainInside_;  // from here in along both axes: fill alone
};

// A stroke from a to b, radius (half width) and colour running from (ra, ca)
// to (rb, cb). Round caps: the hull of the two end discs; square ends: the
// quad between the ends.
class StrokeShader {
 public:
  StrokeShader(SDL_FPoint a, SDL_FPoint b, float ra, float rb, eng::Color ca, eng::Color cb, bool roundCaps);
  eng::Color Shade(float x, float y) const;
  // Pixel centres on the row at y that the stroke may touch lie within
  // [x0, x1]; false when none do. Everything else shades transparent.
  bool RowSpan(float y, float& x0, float& x1) const;

 private:
  SDL_FPoint a_;
  float ra_, rb_;
  eng::Color ca_, cb_;
  bool roundCaps_;
  bool dot_ = false;  // one end disc swallows the other
  bool empty_ = false;
  float len_ = 0.0f;
  float reach_ = 0.0f;        // no pixel this far from the axis is touched
  SDL_FPoint u_{1.0f, 0.0f};  // unit direction a -> b
  float sinTaper_ = 0.0f;     // (ra - rb) / len
  float cosTaper_ = 1.0f;
};

}  // namespace eng::sdl
