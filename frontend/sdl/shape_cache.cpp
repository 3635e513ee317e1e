/*
 * Turns shape keys into pixels and keeps the resulting pictures for reuse. A frame is planned with
 * Want, its missing shapes are made together by PrepareAhead or Prepare, and Find or Get then
 * return them, making on the spot what was not planned. Boxes also leave their coverage behind, so
 * the same geometry in other colours is only coloured. The helper threads work on items set up
 * beforehand, while the maps, the lists and the counters change on the calling thread. After
 * PrepareAhead has started, FinishAhead must run before the pixels are read.
 */
#include "frontend/sdl/shape_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "frontend/sdl/box_raster.h"
#include "frontend/sdl/geometry.h"
#include "frontend/sdl/paint_bands.h"
#include "frontend/sdl/work_pool.h"

namespace eng::sdl {

namespace {

// Below this many pixels of shapes waking the helpers costs more than it
// saves.
constexpr std::size_t kWidePixels = 48 * 1024;

// A fixed channel order, independent of PixelLayout: it feeds the hash and never reaches a pixel.
std::uint32_t ColorBits(eng::Color c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

}  // namespace

// A field added to the key has to be compared here and mixed into ShapeKeyHash too; otherwise two
// different shapes would share one picture, or equal keys would land in different buckets.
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
  // The width goes to 0 along with the colour: a box with outline width 8 and outline alpha 0 gets
  // the same key as one with width 0, so both find one picture and one coverage.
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
  // The end is stored as a vector from the start, so RasterizeShape adds g[2] and g[3] to the
  // start point to get it back.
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
  // The cast to 32 bits comes first: a negative value widened directly to 64 bits would set the
  // whole upper half, where h goes.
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
  // Counts the zero bits below the mask, then wants exactly eight ones left. 0x00ff0000 gives
  // shift 16; a 10-bit channel leaves 0x3ff and is refused, and so is a missing channel, whose
  // mask is 0.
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
  // Written only once all four channels fit, so a refused format leaves the caller's layout as it
  // was.
  out = l;
  return true;
}

// The alpha of `under` is not read and the result is opaque. Adding 127 before the division rounds
// to the nearest value: 200 over 100 at alpha 51 is (10200 + 20400 + 127) / 255 = 120.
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
  // Starts out transparent, because the stroke case below writes only the pixels near the stroke.
  // The size is final from here on, so pointers into the rows stay valid.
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
      // The deep columns are plainFrom up to but not including plainTo. With no deep column both
      // stay w and each pixel is shaded; a run that reaches the right edge leaves plainTo at w.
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
            // The loop's own step then lands on plainTo. With a run from 3 to 9, columns 3 to 8
            // are filled, x becomes 8 and shading goes on at 9.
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
        // Pixel centres lie at x + 0.5, so the span is moved back by half a pixel and rounded
        // outwards. A span from 2.2 to 5.7 gives from = 1 and to = 7, which shades pixels 1 to 6;
        // the clamps keep this inside the row.
        const int from = std::max(0, static_cast<int>(std::floor(x0 - 0.5f)));
        const int to = std::min(w, static_cast<int>(std::ceil(x1 - 0.5f)) + 1);
        for (int x = from; x < to; ++x)
          out[static_cast<std::size_t>(y) * w + x] = shader.Shade(static_cast<float>(x) + 0.5f, cy);
      }
      break;
    }
  }
  // Runs over the untouched transparent pixels too, which take the backdrop's colour, so the whole
  // picture ends up opaque. A backdrop with any other alpha counts as none.
  if (key.backdrop.a == 255)
    for (eng::Color& c : out) c = Over(c, key.backdrop);
}

void RasterizePacked(const ShapeKey& key, const PixelLayout& layout, std::uint32_t* out) {
  const int w = std::max(key.w, 0);
  const int h = std::max(key.h, 0);
  // An empty picture may come with a null `out`, as the data of an empty vector can be, so nothing
  // below may touch it.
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
      // The packer already holds the backdrop, so the colours are asked for without it and
      // composited as they are packed.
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

ShapeCache::ShapeCache() : format_(SDL_PIXELFORMAT_ARGB8888) { PixelLayout::For(format_, layout_); }

ShapeCache::~ShapeCache() { Clear(); }  // Clear waits for the helpers' pixels

void ShapeCache::SetPixelFormat(std::uint32_t sdlFormat) {
  PixelLayout l;
  if (!PixelLayout::For(sdlFormat, l)) return;
  if (sdlFormat == format_) return;
  // Comes before the layout changes: Clear joins the helpers, which read layout_ while they
  // rasterise. The kept coverages stay, as their keys hold neither colours nor a pixel format.
  Clear();
  format_ = sdlFormat;
  layout_ = l;
}

std::list<ShapeCache::Entry>::iterator ShapeCache::Evict(std::list<Entry>::iterator it) {
  // The helpers may still be writing its pixels.
  if (ahead_.running) ahead_.dropped.push_back(std::move(it->picture));
  bytes_ -= static_cast<std::size_t>(it->key.w) * static_cast<std::size_t>(it->key.h) * 4;
  // The index goes first, as the key is read from the list entry that the next line destroys.
  index_.erase(it->key);
  return lru_.erase(it);
}

namespace {

// A key with its colours left out: what a box's coverage depends on.
ShapeKey GeometryOf(const ShapeKey& key) {
  ShapeKey g = key;
  // Kind, size and g remain, so a red and a blue box of the same shape share one coverage. An
  // outlined box still differs from a plain one by its width in g[5].
  g.c1 = g.c2 = g.backdrop = eng::Color{0, 0, 0, 0};
  return g;
}

}  // namespace

void ShapeCache::Clear() {
  // Has to be first: the helpers write into pixels owned by the entries dropped below.
  FinishAhead();
  lru_.clear();
  index_.clear();
  wanted_.clear();
  bytes_ = 0;
}

Picture* ShapeCache::Find(SDL_Renderer* r, const ShapeKey& key, bool asPixels) {
  if (auto it = index_.find(key); it != index_.end()) {
    ++stats_.hits;
    // Moving a list node to the front leaves its iterator valid, so the index needs no update.
    lru_.splice(lru_.begin(), lru_, it->second);
    Picture& p = it->second->picture;
    if (asPixels && p.pixels()) return &p;
    return p.Texture(r) ? &p : nullptr;
  }
  if (key.w <= 0 || key.h <= 0) return nullptr;
  ++stats_.renders;
  std::unique_ptr<std::uint32_t[]> pixels = Picture::Alloc(key.w, key.h, key.Opaque());
  const bool box = key.kind == ShapeKey::Kind::RoundedRect || key.kind == ShapeKey::Kind::Ellipse;
  std::shared_ptr<const BoxCoverage> cover = box ? FindCover(GeometryOf(key)) : nullptr;
  // Noted before Rasterize, which fills an empty `cover`; afterwards a kept coverage and a new one
  // would look the same.
  const bool known = cover != nullptr;
  if (known) ++stats_.recoloured;
  Rasterize(key, cover, Picture::Start(pixels, key.Opaque()));
  if (box && !known) KeepCover(GeometryOf(key), std::move(cover));
  return Insert(r, key, std::move(pixels), asPixels);
}

SDL_Texture* ShapeCache::Get(SDL_Renderer* r, const ShapeKey& key) {
  Picture* p = Find(r, key, false);
  return p ? p->Texture(r) : nullptr;
}

// A lookup does not renew the coverage's place in coverOrder_: age counts from when it was kept,
// unlike the pictures, which move up on each hit.
std::shared_ptr<const BoxCoverage> ShapeCache::FindCover(const ShapeKey& geometry) const {
  const auto it = covers_.find(geometry);
  return it != covers_.end() ? it->second : nullptr;
}

void ShapeCache::KeepCover(const ShapeKey& geometry, std::shared_ptr<const BoxCoverage> cover) {
  // Two boxes of one batch that differ only in colour each work out the same coverage. The first
  // is kept, and the second must not be counted or queued again.
  if (!cover || covers_.count(geometry)) return;
  coverBytes_ += cover->Bytes();
  covers_.emplace(geometry, std::move(cover));
  coverOrder_.push_back(geometry);
  // The newest coverage stays even when it alone is over the byte bound.
  while (coverOrder_.size() > 1 && (coverOrder_.size() > kMaxCovers || coverBytes_ > kMaxCoverBytes)) {
    const auto it = covers_.find(coverOrder_.front());
    coverBytes_ -= it->second->Bytes();
    covers_.erase(it);
    coverOrder_.pop_front();
  }
}

// Also runs on the helper threads, hence const: it reads the layout and writes only to `cover` and
// `out`. A missing box coverage is made in the same pass as its pixels and handed back through
// `cover`; for strokes and tiles it stays null.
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
  // Nothing is planned for an empty or already cached shape. The check below keeps each key once,
  // so that no shape is rasterised twice in a batch.
  if (key.w <= 0 || key.h <= 0 || index_.find(key) != index_.end()) return;
  if (std::find(wanted_.begin(), wanted_.end(), key) == wanted_.end()) wanted_.push_back(key);
}

bool ShapeCache::PrepareAhead(SDL_Renderer* r) {
  if (wanted_.empty() || ahead_.running) return false;
  std::size_t pixels = 0;
  for (const ShapeKey& k : wanted_) pixels += static_cast<std::size_t>(k.w) * static_cast<std::size_t>(k.h);
  // The wanted keys are left in place, so Prepare can still take them. One 256 x 192 shape is
  // 49152 pixels and just reaches the bound.
  if (pixels < kWidePixels) return false;
  Ahead& a = ahead_;
  a.keys.swap(wanted_);
  wanted_.clear();
  if (a.keys.size() > kMaxEntries / 2) a.keys.resize(kMaxEntries / 2);
  const std::size_t n = a.keys.size();
  a.covers.assign(n, nullptr);
  a.known.assign(n, 0);
  a.out.assign(n, nullptr);
  for (std::size_t k = 0; k < n; ++k) {
    const ShapeKey& key = a.keys[k];
    a.covers[k] = FindCover(GeometryOf(key));
    // Recorded before the helpers start, since they fill in the missing covers; FinishAhead uses
    // it to keep only the new ones.
    a.known[k] = a.covers[k] != nullptr;
    std::unique_ptr<std::uint32_t[]> buffer = Picture::Alloc(key.w, key.h, key.Opaque());
    a.out[k] = Picture::Start(buffer, key.Opaque());
    ++stats_.renders;
    if (a.known[k]) ++stats_.recoloured;
    // Kept now; a picture the cache drops before the frame is painted keeps
    // its pixels until then, as a kept frame's pixels do.
    Insert(r, key, std::move(buffer), true);
  }
  // The helpers read only their own item's key and coverage, and write only
  // its pixels; new coverages are kept on this thread once they are done.
  a.task = [this](std::size_t k) { Rasterize(ahead_.keys[k], ahead_.covers[k], ahead_.out[k]); };
  a.running = true;
  PaintHelpers().Post(n, a.task);
  return true;
}

void ShapeCache::FinishAhead() {
  if (!ahead_.running) return;
  // The new coverages may be read only after this wait, and the reset at the end may only then
  // free the pictures evicted in the meantime.
  PaintHelpers().Join();
  Ahead& a = ahead_;
  for (std::size_t k = 0; k < a.keys.size(); ++k)
    if (!a.known[k]) KeepCover(GeometryOf(a.keys[k]), std::move(a.covers[k]));
  a = Ahead{};
}

void ShapeCache::Prepare(SDL_Renderer* r, bool asPixels) {
  if (wanted_.empty()) return;
  std::vector<ShapeKey> keys;
  keys.swap(wanted_);
  // More than the cache keeps would only push out what this frame needs.
  if (keys.size() > kMaxEntries / 2) keys.resize(kMaxEntries / 2);
  std::size_t pixels = 0;
  for (const ShapeKey& k : keys) pixels += static_cast<std::size_t>(k.w) * static_cast<std::size_t>(k.h);
  std::vector<std::unique_ptr<std::uint32_t[]>> out(keys.size());
  // All buffers are allocated here, so each helper only fills the block of its own item.
  for (std::size_t k = 0; k < keys.size(); ++k) out[k] = Picture::Alloc(keys[k].w, keys[k].h, keys[k].Opaque());
  // Boxes whose geometry was met before are only coloured. The helpers read
  // only their own item's coverage: a new one is kept on this thread once its
  // item is over.
  std::vector<std::shared_ptr<const BoxCoverage>> covers(keys.size());
  std::vector<std::uint8_t> known(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    covers[k] = FindCover(GeometryOf(keys[k]));
    known[k] = covers[k] != nullptr;
  }
  // Each shape's picture is kept as soon as its pixels are ready (its
  // texture made, when one is wanted), while the helpers go on with the
  // others.
  PaintHelpers().RunInOrder(
      keys.size(), [&](std::size_t k) { Rasterize(keys[k], covers[k], Picture::Start(out[k], keys[k].Opaque())); },
      pixels >= kWidePixels,
      [&](std::size_t k) {
        if (!known[k]) KeepCover(GeometryOf(keys[k]), std::move(covers[k]));
        // Find may have made this shape since it was wanted. Its pixels are then dropped
        // uncounted, as a second Insert would leave two list entries for one key.
        if (index_.find(keys[k]) != index_.end()) return;
        ++stats_.renders;
        if (known[k]) ++stats_.recoloured;
        Insert(r, keys[k], std::move(out[k]), asPixels);
      });
}

// The key must not be cached yet: emplace would keep the old iterator and the new entry could not
// be found. When no picture can be made, nothing is recorded and the result is null. The returned
// pointer lasts until the entry is evicted or cleared, as list nodes do not move.
Picture* ShapeCache::Insert(SDL_Renderer* r, const ShapeKey& key, std::unique_ptr<std::uint32_t[]> pixels,
                            bool asPixels) {
  Picture p = Picture::Make(r, format_, key.w, key.h, key.Opaque(), std::move(pixels), asPixels);
  if (p.empty()) return nullptr;
  lru_.push_front(Entry{key, std::move(p)});
  index_.emplace(key, lru_.begin());
  // Counts 4 bytes a pixel, the amount Evict takes off again. Twelve 1024 x 1024 pictures fill the
  // 48 MiB exactly and all stay; a thirteenth pushes out the least recently used.
  bytes_ += static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h) * 4;
  while (lru_.size() > 1 && (lru_.size() > kMaxEntries || bytes_ > kMaxBytes)) Evict(std::prev(lru_.end()));
  return &lru_.front().picture;
}

ShapeCache::Stats ShapeCache::stats() const {
  // Entries and bytes are read from the cache at the time of the call; the other counters run on
  // through Clear.
  Stats s = stats_;
  s.entries = lru_.size();
  s.bytes = bytes_;
  return s;
}

}  // namespace eng::sdl
