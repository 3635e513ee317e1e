// Shape textures: the coverage they are rasterised with, what decides their
// pictures, and the bounds of the cache that keeps them.
#include "frontend/sdl/shape_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "frontend/sdl/painter.h"
#include "tests/frontend/draw_fixture.h"
#include "tests/support/colors.h"

namespace {

using eng::Color;
using eng::sdl::ShapeKey;

constexpr std::int32_t kFar = ShapeKey::kFarQuarter;

std::vector<Color> Raster(const ShapeKey& k) {
  std::vector<Color> px;
  eng::sdl::RasterizeShape(k, px);
  return px;
}

TEST(ShapeRaster, StraightEdgesCoverPixelsByTheirExactShare) {
  // Edges in quarter pixels; the alpha of each column of the middle row.
  struct Case {
    const char* name;
    ShapeKey key;
    std::vector<int> alpha;
  };
  const std::vector<Case> cases = {
      {"half-pixel edges", ShapeKey::Box(false, 6, 3, 2, 18, 0, 12, 0, 0, kWhite, kNone), {128, 255, 255, 255, 128, 0}},
      {"quarter-pixel edges",
       ShapeKey::Box(false, 6, 3, 1, 19, 0, 12, 0, 0, kWhite, kNone),
       {191, 255, 255, 255, 191, 0}},
      {"thinner than a pixel", ShapeKey::Box(false, 4, 3, 5, 7, 0, 12, 0, 0, kWhite, kNone), {0, 128, 0, 0}},
      {"the straight part of a rounded box",
       ShapeKey::Box(false, 12, 13, 2, 46, 0, 52, 16, 0, kWhite, kNone),
       {128, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128}},
      {"a piece of a box whose far edge is elsewhere",
       ShapeKey::Box(false, 4, 3, 3, kFar, -kFar, kFar, 0, 0, kWhite, kNone),
       {64, 255, 255, 255}},
      {"translucent fill",
       ShapeKey::Box(false, 4, 3, 2, 14, 0, 12, 0, 0, Color{255, 255, 255, 100}, kNone),
       {50, 100, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Color> px = Raster(c.key);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(c.key.w * c.key.h));
    const int row = c.key.h / 2;
    for (int x = 0; x < c.key.w; ++x)
      EXPECT_NEAR(px[static_cast<std::size_t>(row * c.key.w + x)].a, c.alpha[static_cast<std::size_t>(x)], 1)
          << "column " << x;
  }
}

TEST(ShapeRaster, AnOutlineAndItsFillShareTheirBorderPixel) {
  // Outline 1.5 px red from the left edge (x = 0), blue fill after it.
  const Color red{255, 0, 0, 255};
  const Color blue{0, 0, 255, 255};
  const ShapeKey k = ShapeKey::Box(false, 8, 8, 0, 32, 0, 32, 0, 6, blue, red);
  const std::vector<Color> px = Raster(k);
  auto at = [&](int x) { return px[static_cast<std::size_t>(4 * 8 + x)]; };
  EXPECT_TRUE(Near(at(0), red, 2));
  EXPECT_EQ(at(0).a, 255);
  // Half outline, half fill, opaque all the same.
  EXPECT_NEAR(at(1).r, 128, 2);
  EXPECT_NEAR(at(1).b, 127, 2);
  EXPECT_EQ(at(1).a, 255);
  EXPECT_TRUE(Near(at(3), blue, 2));
}

TEST(ShapeRaster, CurvedShapesCoverTheirArea) {
  // The alpha summed over the picture is the shape's area in pixels.
  const float pi = 3.14159265f;
  struct Case {
    const char* name;
    ShapeKey key;
    float area;
  };
  const std::vector<Case> cases = {
      {"circle of radius 20", ShapeKey::Box(true, 42, 42, 4, 164, 4, 164, 0, 0, kWhite, kNone), pi * 400},
      {"40 x 40 box, corners of radius 10", ShapeKey::Box(false, 42, 42, 4, 164, 4, 164, 40, 0, kWhite, kNone),
       1600 - (4 - pi) * 100},
      {"ring: 40 x 40, corners of 10, outline 3 and no fill",
       ShapeKey::Box(false, 42, 42, 4, 164, 4, 164, 40, 12, kNone, kWhite),
       (1600 - (4 - pi) * 100) - (34 * 34 - (4 - pi) * 49)},
      {"stroke 30 long, radius 5, round caps", ShapeKey::Stroke(44, 16, 28, 32, 120, 0, 20, 20, kWhite, kWhite, true),
       30 * 10 + pi * 25},
      {"the same with square ends", ShapeKey::Stroke(44, 16, 28, 32, 120, 0, 20, 20, kWhite, kWhite, false), 300},
      {"diagonal stroke", ShapeKey::Stroke(40, 40, 32, 32, 96, 96, 12, 12, kWhite, kWhite, true),
       std::sqrt(2.0f) * 24 * 6 + pi * 9},
      {"tapered stroke, square ends", ShapeKey::Stroke(48, 24, 16, 48, 160, 0, 32, 8, kWhite, kWhite, false),
       40 * (8 + 2) / 2.0f * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float sum = 0;
    for (const Color p : Raster(c.key)) sum += p.a / 255.0f;
    EXPECT_NEAR(sum, c.area, c.area * 0.004f + 1.0f);
  }
}

TEST(ShapeRaster, ABackdropMakesThePictureOpaque) {
  const Color under{20, 30, 40, 255};
  const ShapeKey k = ShapeKey::Box(false, 12, 12, 2, 46, 2, 46, 16, 4, Color{200, 100, 0, 128}, kWhite);
  const std::vector<Color> over = Raster(k.Over(under));
  const std::vector<Color> plain = Raster(k);
  ASSERT_EQ(over.size(), plain.size());
  for (std::size_t i = 0; i < over.size(); ++i) {
    EXPECT_EQ(over[i].a, 255);
    EXPECT_TRUE(Near(over[i], eng::sdl::Over(plain[i], under), 0));
  }
  EXPECT_TRUE(k.Over(under).Opaque());
  EXPECT_FALSE(k.Opaque());
  EXPECT_TRUE(Near(over[0], under, 0)) << "outside the shape the backdrop shows";
}

// A software renderer on a memory surface, as the offscreen frames use.
struct SoftSurface {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SoftSurface(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftSurface() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

ShapeKey SmallKey(int n) {
  return ShapeKey::Box(false, 4, 4, 0, 16, 0, 16, 4, 0,
                       Color{static_cast<std::uint8_t>(n & 255), static_cast<std::uint8_t>((n >> 8) & 255), 7, 255},
                       kNone);
}

TEST(ShapeCache, KeepsTheMostRecentWithinItsBounds) {
  SoftSurface t(64, 64);
  ASSERT_TRUE(t.renderer) << SDL_GetError();
  eng::sdl::ShapeCache cache;
  cache.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
  const int n = static_cast<int>(eng::sdl::ShapeCache::kMaxEntries) + 50;
  for (int k = 0; k < n; ++k) ASSERT_TRUE(cache.Get(t.renderer, SmallKey(k)));
  auto s = cache.stats();
  EXPECT_EQ(s.entries, eng::sdl::ShapeCache::kMaxEntries);
  EXPECT_EQ(s.renders, static_cast<std::uint64_t>(n));
  // The newest are still there, the oldest are made again.
  cache.Get(t.renderer, SmallKey(n - 1));
  EXPECT_EQ(cache.stats().renders, s.renders);
  EXPECT_EQ(cache.stats().hits, s.hits + 1);
  cache.Get(t.renderer, SmallKey(0));
  EXPECT_EQ(cache.stats().renders, s.renders + 1);

  // Big textures reach the byte bound first.
  for (int k = 0; k < 220; ++k) {
    const ShapeKey big =
        ShapeKey::Box(false, 256, 256, 0, 1024, 0, 1024, 0, 0, Color{static_cast<std::uint8_t>(k), 1, 2, 255}, kNone);
    ASSERT_TRUE(cache.Get(t.renderer, big));
  }
  s = cache.stats();
  EXPECT_LE(s.bytes, eng::sdl::ShapeCache::kMaxBytes);
  EXPECT_GT(s.bytes, eng::sdl::ShapeCache::kMaxBytes / 2);
  cache.Clear();
  EXPECT_EQ(cache.stats().entries, 0u);
  EXPECT_EQ(cache.stats().bytes, 0u);
}

// Copies a key's texture to (dx, dy) on the target and counts the pixels
// that differ from the key's rasterised picture.
int WrongPixels(SoftSurface& t, SDL_Texture* tex, const ShapeKey& key, int dx, int dy) {
  const SDL_Rect src{key.Opaque() ? eng::sdl::kOpaqueMargin : 0, 0, key.w, key.h};
  const SDL_Rect dst{dx, dy, key.w, key.h};
  SDL_RenderCopy(t.renderer, tex, &src, &dst);
  SDL_RenderFlush(t.renderer);
  std::vector<Color> expect;
  eng::sdl::RasterizeShape(key, expect);
  int wrong = 0;
  for (int y = 0; y < key.h; ++y)
    for (int x = 0; x < key.w; ++x) {
      Uint8 r, g, b, a;
      const auto* row = static_cast<const Uint8*>(t.surface->pixels) + (y + dy) * t.surface->pitch;
      Uint32 p;
      std::memcpy(&p, row + (x + dx) * 4, 4);
      SDL_GetRGBA(p, t.surface->format, &r, &g, &b, &a);
      wrong += Near(Color{r, g, b, 255}, expect[static_cast<std::size_t>(y * key.w + x)], 0) ? 0 : 1;
    }
  return wrong;
}

// A frame's planning pass names the shapes it will draw; they are made
// before drawing (on several cores when there are many), each once, and the
// drawing finds them.
TEST(ShapeCache, PreparedShapesAreMadeOnceAndShowTheKeysPicture) {
  SoftSurface t(96, 96, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(t.renderer) << SDL_GetError();
  eng::sdl::ShapeCache cache;
  cache.SetPixelFormat(SDL_PIXELFORMAT_ARGB8888);
  const Color under{20, 30, 50, 255};
  std::vector<ShapeKey> keys;
  for (int k = 0; k < 24; ++k)
    keys.push_back(ShapeKey::Box(k % 5 == 0, 90, 88, k % 4, 357 - k % 3, 1, 350, 60 + k, k % 2 ? 9 : 0,
                                 Color{static_cast<std::uint8_t>(10 * k), 120, 200, static_cast<std::uint8_t>(70 + k)},
                                 Color{240, 200, 10, 255})
                       .Over(under));
  ASSERT_TRUE(cache.Get(t.renderer, keys[3]));  // cached before the frame
  for (const ShapeKey& k : keys) cache.Want(k);
  cache.Want(keys[7]);  // named twice
  cache.Prepare(t.renderer);
  auto s = cache.stats();
  EXPECT_EQ(s.renders, keys.size());
  EXPECT_EQ(s.entries, keys.size());
  for (const ShapeKey& key : keys) {
    SDL_Texture* tex = cache.Get(t.renderer, key);
    ASSERT_TRUE(tex);
    EXPECT_EQ(WrongPixels(t, tex, key, 0, 0), 0);
  }
  EXPECT_EQ(cache.stats().renders, s.renders);
  EXPECT_EQ(cache.stats().hits, s.hits + keys.size());
  // Nothing named: nothing made.
  cache.Prepare(t.renderer);
  EXPECT_EQ(cache.stats().renders, s.renders);
}

// The key's pixels in its texture (opaque ones after their spare column).
std::vector<std::uint32_t> TexturePixels(SDL_Texture* tex, const ShapeKey& key) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return {};
  std::vector<std::uint32_t> out;
  for (int y = 0; y < key.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) + y * pitch) +
                      (key.Opaque() ? eng::sdl::kOpaqueMargin : 0);
    out.insert(out.end(), row, row + key.w);
  }
  SDL_UnlockTexture(tex);
  return out;
}

// A picture made for a frame painted in bands is kept as its pixels; once
// the renderer draws it, it is a texture of those very pixels and the pixels
// go (a picture is held once, never as both).
TEST(ShapeCache, PicturesKeptAsPixelsBecomeTexturesOfThemAndLetThemGo) {
  SoftSurface t(96, 96, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(t.renderer) << SDL_GetError();
  const Color under{20, 30, 50, 255};
  const ShapeKey keys[] = {
      ShapeKey::Box(false, 90, 88, 1, 357, 1, 350, 60, 9, Color{200, 120, 30, 140}, Color{240, 200, 10, 255})
          .Over(under),
      ShapeKey::Box(true, 41, 37, 2, 162, 1, 147, 0, 0, Color{90, 200, 250, 170}, kNone),
      ShapeKey::Stroke(70, 30, 10, 12, 240, 80, 40, 28, Color{255, 54, 0, 200}, Color{0, 200, 147, 255}, true),
      ShapeKey::Tile(16, Color{90, 80, 70, 255}),
  };
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "found");
    eng::sdl::ShapeCache cache;
    cache.SetPixelFormat(SDL_PIXELFORMAT_ARGB8888);
    if (prepared) {
      for (const ShapeKey& k : keys) cache.Want(k);
      cache.Prepare(t.renderer, true);
    }
    for (const ShapeKey& k : keys) ASSERT_TRUE(cache.Find(t.renderer, k, true));
    const auto s = cache.stats();
    EXPECT_EQ(s.renders, std::size(keys));
    for (const ShapeKey& key : keys) {
      eng::sdl::Picture* p = cache.Find(t.renderer, key, true);
      ASSERT_TRUE(p && p->pixels());
      EXPECT_FALSE(p->hasTexture());
      std::vector<std::uint32_t> expect;
      eng::sdl::RasterizePacked(key, cache.layout(), expect);
      EXPECT_TRUE(std::equal(expect.begin(), expect.end(), p->pixels())) << key.w << "x" << key.h;
      SDL_Texture* tex = cache.Get(t.renderer, key);
      ASSERT_TRUE(tex);
      EXPECT_EQ(TexturePixels(tex, key), expect) << key.w << "x" << key.h;
      EXPECT_EQ(p->pixels(), nullptr) << "held as pixels and as a texture";
      EXPECT_EQ(cache.Find(t.renderer, key, true), p);
      EXPECT_EQ(p->Texture(t.renderer), tex) << "made once";
    }
    EXPECT_EQ(cache.stats().renders, s.renders);
    EXPECT_EQ(cache.stats().bytes, s.bytes);
  }
}

TEST(ShapeCache, TexturesShowTheKeysPicture) {
  // What is copied from the texture is the rasterised picture, in the
  // target's own channel order, padding column or not.
  for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGRA8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SoftSurface t(32, 32, format);
    ASSERT_TRUE(t.renderer) << SDL_GetError();
    eng::sdl::ShapeCache cache;
    cache.SetPixelFormat(format);
    const Color under{10, 200, 30, 255};
    for (const ShapeKey& key :
         {ShapeKey::Box(false, 20, 12, 1, 75, 3, 44, 12, 4, Color{250, 120, 5, 255}, Color{5, 60, 250, 255})
              .Over(under),
          ShapeKey::Tile(16, Color{90, 80, 70, 255})}) {
      SDL_Texture* tex = cache.Get(t.renderer, key);
      ASSERT_TRUE(tex);
      EXPECT_EQ(WrongPixels(t, tex, key, 3, 5), 0);
    }
  }
}

// A box met again in other colours (the board beneath a panel's veil, a
// highlighted cell) is coloured from the coverage kept from the first time:
// its picture must be the one made from scratch, through Get and Prepare.
TEST(ShapeCache, BoxesInNewColoursShowTheirOwnPicture) {
  SoftSurface t(320, 120, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(t.renderer) << SDL_GetError();
  const Color see{96, 118, 170, 72}, ring{140, 160, 210, 70}, under{18, 24, 38, 255};
  const Color veiledSee{80, 96, 130, 110}, veiledRing{50, 60, 80, 200}, veiledUnder{6, 9, 16, 255};
  const ShapeKey shapes[] = {
      ShapeKey::Box(false, 102, 102, 3, 405, 2, 406, 98, 12, see, ring),
      ShapeKey::Box(false, 103, 103, 3, 409, 3, 409, 98, 12, see, ring),
      ShapeKey::Box(false, 241, 83, 0, 962, 0, 332, 166, 8, see, ring),
      ShapeKey::Box(true, 60, 61, 0, 238, 3, 241, 0, 10, see, ring),
      ShapeKey::Box(true, 45, 45, 1, 179, 2, 178, 0, 0, see, kNone),
  };
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "got");
    eng::sdl::ShapeCache cache;
    for (const ShapeKey& k : shapes) ASSERT_TRUE(cache.Get(t.renderer, k.Over(under)));
    std::vector<ShapeKey> again;
    for (const ShapeKey& k : shapes) {
      ShapeKey v = k;
      v.c1 = veiledSee;
      if (v.c2.a > 0) v.c2 = veiledRing;
      again.push_back(v.Over(veiledUnder));
    }
    if (prepared) {
      for (const ShapeKey& k : again) cache.Want(k);
      cache.Prepare(t.renderer);
    }
    for (const ShapeKey& k : again) {
      SDL_Texture* tex = cache.Get(t.renderer, k);
      ASSERT_TRUE(tex);
      EXPECT_EQ(WrongPixels(t, tex, k, 2, 3), 0) << k.w << "x" << k.h;
    }
    EXPECT_EQ(cache.stats().recoloured, std::size(shapes));
  }
}

// The pixels a texture is made from are the reference picture, packed and
// composited: worked out in runs they must not differ by a single bit. Boxes
// of every shape the painter asks for (cells, pills, corner pieces of big
// boxes, hairlines, boxes smaller than their corners), at random quarter
// offsets, with and without outlines and backdrops, and the other kinds.
TEST(ShapeRaster, PackedPicturesEqualTheReferencePixelForPixel) {
  eng::sdl::PixelLayout layout;
  ASSERT_TRUE(eng::sdl::PixelLayout::For(SDL_PIXELFORMAT_ARGB8888, layout));
  auto check = [&](const ShapeKey& key, const std::string& what) {
    std::vector<Color> ref;
    eng::sdl::RasterizeShape(key, ref);
    // Every pixel must be written: none may keep what the buffer held.
    std::vector<std::uint32_t> packed(ref.size(), 0xdeadbeefu);
    eng::sdl::RasterizePacked(key, layout, packed);
    ASSERT_EQ(packed.size(), ref.size()) << what;
    for (std::size_t k = 0; k < ref.size(); ++k)
      ASSERT_EQ(packed[k], layout.Pack(ref[k])) << what << " pixel " << k % key.w << "," << k / key.w;
  };
  const Color fill{200, 120, 40, 255};
  const Color see{255, 255, 255, 72};
  const Color ring{30, 60, 250, 255};
  const Color under{18, 24, 38, 255};
  struct Fixed {
    const char* what;
    ShapeKey key;
  };
  const Fixed fixed[] = {
      {"cell", ShapeKey::Box(false, 102, 102, 3, 405, 2, 406, 98, 12, see, ring).Over(under)},
      {"pill", ShapeKey::Box(false, 336, 97, 1, 1342, 2, 386, 191, 0, fill, kNone).Over(under)},
      {"corner piece", ShapeKey::Box(false, 66, 133, 2, kFar, 1, 530, 265, 16, fill, ring).Over(under)},
      {"far on both sides", ShapeKey::Box(false, 40, 20, -kFar, kFar, 3, 70, 30, 8, fill, ring)},
      {"smaller than its corners", ShapeKey::Box(false, 5, 4, 1, 17, 2, 13, 40, 6, fill, ring)},
      {"hairline", ShapeKey::Box(false, 30, 3, 2, 118, 5, 7, 0, 0, fill, kNone)},
      {"square", ShapeKey::Box(false, 9, 9, 0, 36, 0, 36, 0, 0, see, kNone)},
      {"outline only", ShapeKey::Box(false, 50, 52, 1, 198, 3, 205, 60, 10, kNone, ring)},
      {"one pixel", ShapeKey::Box(false, 1, 1, 1, 3, 1, 3, 1, 0, fill, kNone)},
      {"ellipse", ShapeKey::Box(true, 45, 45, 1, 179, 2, 178, 0, 0, fill, kNone).Over(under)},
      {"ellipse off centre with a ring", ShapeKey::Box(true, 60, 61, 0, 238, 3, 241, 0, 10, fill, ring).Over(under)},
      {"ellipse past its texture", ShapeKey::Box(true, 30, 20, 1, 179, -3, 101, 0, 6, see, ring)},
      {"cell its own mirror image", ShapeKey::Box(false, 103, 103, 3, 409, 3, 409, 98, 12, see, ring).Over(under)},
      {"pill mirrored top to bottom", ShapeKey::Box(false, 241, 83, 0, 962, 0, 332, 166, 8, fill, ring).Over(under)},
      {"box past its texture", ShapeKey::Box(false, 40, 30, 2, 238, -6, 118, 40, 8, fill, ring)},
      {"stroke", ShapeKey::Stroke(60, 30, 20, 40, 160, 50, 24, 12, fill, ring, true)},
      {"tile", ShapeKey::Tile(16, Color{1, 2, 3, 4})},
      {"opaque tile", ShapeKey::Tile(8, fill)},
  };
  for (const Fixed& f : fixed) check(f.key, f.what);
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 400; ++n) {
    const int w = pick(1, 90);
    const int h = pick(1, 90);
    const std::int32_t xlo = pick(0, 7);
    const std::int32_t ylo = pick(0, 7);
    // Every few boxes centred on a whole or half pixel: their own mirror images.
    const std::int32_t xhi = n % 7 == 0 ? kFar : std::max(xlo + 1, w * 4 - (n % 4 == 1 ? xlo : pick(0, 7)));
    const std::int32_t yhi = n % 11 == 0 ? kFar : std::max(ylo + 1, h * 4 - (n % 5 == 2 ? ylo : pick(0, 7)));
    const std::int32_t radius = pick(0, 4 * std::min(w, h) / 2);
    const std::int32_t outline = n % 3 == 0 ? 0 : pick(1, 24);
    const Color f{static_cast<std::uint8_t>(pick(0, 255)), 90, 160, static_cast<std::uint8_t>(pick(0, 255))};
    ShapeKey key = ShapeKey::Box(n % 6 == 5, w, h, n % 13 == 0 ? -kFar : xlo, xhi, ylo, yhi, radius, outline, f,
                                 Color{240, 20, 90, static_cast<std::uint8_t>(pick(1, 255))});
    if (n % 2 == 0) key = key.Over(under);
    check(key, "random box " + std::to_string(n));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
