#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "frontend/sdl/picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

// Shapes are placed to a quarter of a pixel: a texture made for one quarter
// position is reused wherever the shape lands on that same quarter.
constexpr int kSubpixel = 4;

// Everything a shape texture depends on, in quarter pixels of its own
// texture: equal keys make equal pictures, wherever they are drawn.
struct ShapeKey {
  enum class Kind : std::uint8_t { RoundedRect, Ellipse, Stroke, Tile };
  Kind kind = Kind::Tile;
  std::uint8_t roundCaps = 0;
  std::int32_t w = 0;  // texture size in pixels
  std::int32_t h = 0;
  // Boxes: low and high edges along x, then y (kFarQuarter: a far edge, for
  // a piece of a bigger box), corner radius, outline width.
  // Strokes: start point, vector to the end, start and end radii.
  std::int32_t g[6] = {};
  eng::Color c1;  // fill / start colour / tile colour
  eng::Color c2;  // outline / end colour
  // Opaque: the picture is composited over this colour and copied without
  // blending (what lies beneath is known to be this colour). Alpha 0: none.
  eng::Color backdrop{0, 0, 0, 0};
  bool operator==(const ShapeKey& o) const;
  // Copied without blending: composited over a backdrop, or a tile of an
  // opaque colour.
  bool Opaque() const { return backdrop.a == 255 || (kind == Kind::Tile && c1.a == 255); }
  ShapeKey Over(eng::Color opaqueBackdrop) const {
    ShapeKey k = *this;
    k.backdrop = opaqueBackdrop;
    return k;
  }

  static constexpr std::int32_t kFarQuarter = 1 << 26;
  static ShapeKey Box(bool ellipse, int w, int h, std::int32_t xlo, std::int32_t xhi, std::int32_t ylo,
                      std::int32_t yhi, std::int32_t radius, std::int32_t outlineWidth, eng::Color fill,
                      eng::Color outline);
  static ShapeKey Stroke(int w, int h, std::int32_t ax, std::int32_t ay, std::int32_t dx, std::int32_t dy,
                         std::int32_t ra, std::int32_t rb, eng::Color ca, eng::Color cb, bool roundCaps);
  static ShapeKey Tile(int side, eng::Color c);
};

struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& k) const;
};

// Where the channels of a 32-bit pixel go.
struct PixelLayout {
  int rShift = 16;
  int gShift = 8;
  int bShift = 0;
  int aShift = 24;
  std::uint32_t Pack(eng::Color c) const {
    return static_cast<std::uint32_t>(c.r) << rShift | static_cast<std::uint32_t>(c.g) << gShift |
           static_cast<std::uint32_t>(c.b) << bShift | static_cast<std::uint32_t>(c.a) << aShift;
  }
  // The layout of an SDL pixel format with 8-bit channels and alpha; false
  // for any other.
  static bool For(std::uint32_t sdlFormat, PixelLayout& out);
};

// `c` blended over the opaque colour `under`.
eng::Color Over(eng::Color c, eng::Color under);

// Colours (straight alpha) of the key's w x h pixels, rows from the top.
void RasterizeShape(const ShapeKey& key, std::vector<eng::Color>& out);
// The same picture as RasterizeShape, packed as `layout` says and, for a key
// with an opaque backdrop, composited over it: the pixels a texture is made
// from. Boxes are worked out in runs, so that only the pixels an edge
// crosses are shaded one by one.
void RasterizePacked(const ShapeKey& key, const PixelLayout& layout, std::vector<std::uint32_t>& out);
// The same into key.w * key.h pixels at `out`, every one written.
void RasterizePacked(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* out);
// One pixel of a box key's picture; pixels beyond its size continue the
// shape (the runs between the pieces of a big box).
eng::Color ShadeBoxPixel(const ShapeKey& key, int x, int y);

struct BoxCoverage;

// Pictures of rasterised shapes for one renderer, least recently used
// dropped first once either bound is reached. A shape made for a frame
// painted in bands is kept as its pixels until the renderer draws it.
class ShapeCache {
 public:
  static constexpr std::size_t kMaxEntries = 2048;
  static constexpr std::size_t kMaxBytes = 48u << 20;

  ShapeCache();
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The pixel format textures are made in (the target's own format lets the
  // software renderer copy without converting). Drops the textures.
  void SetPixelFormat(std::uint32_t sdlFormat);
  std::uint32_t pixelFormat() const { return format_; }
  const PixelLayout& layout() const { return layout_; }

  // The key's picture, rasterised on a miss: as pixels when `asPixels` (for
  // a frame painted in bands) and the picture has no texture, else its
  // texture, made now if need be. Null when the renderer could not make one.
  Picture* Find(SDL_Renderer* r, const ShapeKey& key, bool asPixels);
  // The key's texture.
  SDL_Texture* Get(SDL_Renderer* r, const ShapeKey& key);
  void Clear();

  // Planning a frame: a key the frame will ask for. Prepare then makes the
  // pictures of those not cached, rasterising them side by side on several
  // cores when there is enough work (the first frame of a new scene), so
  // that Get finds them: as pixels when `asPixels`, else as textures, made
  // on the calling thread.
  void Want(const ShapeKey& key);
  void Prepare(SDL_Renderer* r, bool asPixels = false);
  // For a frame painted in bands, when there is enough work: the pictures
  // are kept at once, their pixels made on the paint helpers while the
  // caller goes on (keeping the frame's copies of them does not read them).
  // Returns false (nothing started) otherwise. FinishAhead waits for the
  // pixels: before the frame is painted, and before the paint helpers are
  // asked for anything else.
  bool PrepareAhead(SDL_Renderer* r);
  void FinishAhead();

  struct Stats {
    std::uint64_t renders = 0;     // shapes rasterised (misses)
    std::uint64_t recoloured = 0;  // of those, boxes coloured from a kept coverage
    std::uint64_t hits = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  Stats stats() const;

 private:
  struct Entry {
    ShapeKey key;
    Picture picture;
  };
  std::list<Entry>::iterator Evict(std::list<Entry>::iterator it);
  // Keeps the key's pixels (from Picture::Alloc) as its picture.
  Picture* Insert(SDL_Renderer* r, const ShapeKey& key, std::unique_ptr<std::uint32_t[]> pixels, bool asPixels);

  // A box's coverage kept by its geometry (its key with the colours left
  // out), the oldest dropped first once either bound is reached.
  static constexpr std::size_t kMaxCovers = 512;
  static constexpr std::size_t kMaxCoverBytes = 16u << 20;
  std::shared_ptr<const BoxCoverage> FindCover(const ShapeKey& geometry) const;
  void KeepCover(const ShapeKey& geometry, std::shared_ptr<const BoxCoverage> cover);
  // The key's pixels into `out`, from a kept coverage where there is one
  // (`cover`, filled in when it was not: null for other kinds).
  void Rasterize(const ShapeKey& key, std::shared_ptr<const BoxCoverage>& cover, std::uint32_t* out) const;

  std::uint32_t format_;
  PixelLayout layout_;
  std::unordered_map<ShapeKey, std::shared_ptr<const BoxCoverage>, ShapeKeyHash> covers_;
  std::deque<ShapeKey> coverOrder_;  // oldest first
  std::size_t coverBytes_ = 0;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<ShapeKey, std::list<Entry>::iterator, ShapeKeyHash> index_;
  std::size_t bytes_ = 0;
  Stats stats_;
  std::vector<ShapeKey> wanted_;  // planned misses, each once
  // The shapes PrepareAhead left the helpers to make, each into its kept
  // picture's pixels.
  struct Ahead {
    std::vector<ShapeKey> keys;
    std::vector<std::shared_ptr<const BoxCoverage>> covers;
    std::vector<std::uint8_t> known;
    std::vector<std::uint32_t*> out;
    std::function<void(std::size_t)> task;
    std::vector<Picture> dropped;  // evicted while the helpers ran
    bool running = false;
  };
  Ahead ahead_;
};

}  // namespace eng::sdl
