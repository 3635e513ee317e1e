// A frame painted in bands on several threads must be the frame painted on
// one, to the pixel: every band draws what meets its rows, in order, clipped
// to them. Items here cross the band edges, blend over each other, and come
// from every path (cached textures, text tints, fills, tiles, big meshes).
#include "frontend/sdl/paint_bands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frontend/sdl/painter.h"
#include "tests/frontend/draw_fixture.h"

namespace paint_bands_test {

using eng::Color;
using eng::sdl::Painter;

constexpr int kW = 600;
constexpr int kH = 900;
const Color kClear{18, 24, 38, 255};
const Color kWhite{255, 255, 255, 255};

struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  explicit Target(Uint32 format) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // Leftovers of another frame, the same for every paint compared.
  void Stain() {
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < kW; ++x) row[x] = static_cast<Uint32>(x * 2654435761u ^ y * 40503u);
    }
  }
  std::vector<Uint8> Bytes() const {
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const Uint8*>(surface->pixels);
    return std::vector<Uint8>(p, p + static_cast<std::size_t>(surface->pitch) * kH);
  }
};

// A board of translucent cells with outlines and digits, rows crossing
// every band edge of the counts below.
void Board(DrawFixture& f) {
  f.Rect(300, 860, 600, 80, Color{27, 35, 56, 255});
  f.Text(300, 860, "LEVEL 12", 40, Color{255, 196, 58, 255}, eng::Align::Center, true);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 5; ++j) {
      auto& d = f.Rect(70.3f + j * 113.7f, 760.6f - i * 107.3f, 101.6f, 101.6f, Color{96, 118, 170, 72}, 24);
      d.color2 = Color{140, 160, 210, 70};
      d.outlineWidth = 3.1f;
      f.Text(70.3f + j * 113.7f, 760.6f - i * 107.3f, std::to_string((i * 5 + j) % 10), 58, kWhite, eng::Align::Center,
             true);
    }
  // A traced path over the cells: strokes with round caps.
  f.Line({70, 760}, {184, 653}, 44, 44, Color{255, 54, 0, 200}, Color{255, 54, 0, 200});
  f.Line({184, 653}, {411, 546}, 44, 30, Color{255, 54, 0, 200}, Color{0, 200, 147, 255});
}

struct Scene {
  const char* name;
  std::function<void(DrawFixture&)> draw;
};

const Scene kScenes[] = {
    {"board", Board},
    {"veil_and_panel",
     [](DrawFixture& f) {
       Board(f);
       f.Rect(300, 450, 600, 900, Color{6, 9, 16, 190});
       auto& panel = f.Rect(300, 450, 460.5f, 520.2f, Color{33, 43, 68, 255}, 40);
       panel.color2 = Color{74, 90, 128, 255};
       panel.outlineWidth = 4.3f;
       f.Text(300, 450, "MORE COINS", 36, kWhite, eng::Align::Center, true);
       f.Rect(300, 300, 300, 5.5f, Color{255, 255, 255, 90});  // a thin translucent rule
     }},
    {"big_meshes",
     [](DrawFixture& f) {
       // Too big for a texture: triangle meshes, blended, across many bands.
       f.Ellipse(300, 450, 580, 860, Color{200, 50, 50, 160});
       f.Line({20, 880}, {580, 20}, 260, 180, Color{50, 50, 200, 128}, Color{50, 200, 50, 200});
       f.Text(300, 451, "OVER THE MESH", 48, Color{255, 255, 255, 200});
       // Its top a few rows above the edge between two bands.
       f.Ellipse(300, 220.6f, 580, 460, Color{255, 196, 58, 140});
       // Across the screen from far outside it.
       f.Line({-1e9f, 430}, {1e9f, 470}, 6, 6, kWhite, kWhite);
     }},
    {"translucent_fills",
     [](DrawFixture& f) {
       // Sharp boxes: fills, tiles of a translucent colour, narrow copies.
       f.Rect(300.4f, 450.6f, 560.3f, 700.7f, Color{80, 160, 255, 120});
       f.Rect(150.2f, 300.1f, 40.6f, 800.3f, Color{240, 240, 240, 255});
       f.Rect(450, 600, 299.5f, 3.3f, Color{0, 0, 0, 200});
       f.Rect(-20, 450, 100, 1000, Color{60, 200, 60, 255}, 12);
       f.Text(590, 10, "edge text", 30, kWhite, eng::Align::Right);
     }},
};

// The frame after a scene's: the same with a pressed cell and a moved label.
void DrawNextFrame(DrawFixture& g, int scene) {
  kScenes[scene].draw(g);
  g.Rect(184, 653, 101.6f, 101.6f, Color{255, 196, 58, 150}, 24);
  g.Text(180, 640, "PRESSED", 30, kWhite);
}

struct Case {
  int scene;
  int bands;
  Uint32 format;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << kScenes[c.scene].name << " in " << c.bands << " bands, " << SDL_GetPixelFormatName(c.format);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string format = SDL_GetPixelFormatName(info.param.format);
  format = format.substr(format.rfind('_') + 1);
  return std::string(kScenes[info.param.scene].name) + "_" + std::to_string(info.param.bands) + "_bands_" + format;
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s)
    for (int bands : {2, 3, 7, 16})
      out.push_back(Case{s, bands, bands == 7 ? Uint32{SDL_PIXELFORMAT_ARGB8888} : Uint32{SDL_PIXELFORMAT_RGBA32}});
  return out;
}

class PaintBandsTest : public ::testing::TestWithParam<Case> {
 protected:
  PaintBandsTest() { log.SetEcho(false); }
  // A whole frame, then one clipped to `clip` over a new list (as a
  // partial repaint does), each over the same leftovers.
  std::vector<Uint8> Paint(int bands, const eng::DrawList& list, const eng::DrawList& next, const SDL_Rect* clip) {
    Target t(GetParam().format);
    EXPECT_TRUE(t.renderer) << SDL_GetError();
    if (!t.renderer) return {};
    Painter p(log);
    p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
    p.SetPixelFormat(GetParam().format);
    p.SetBands(bands);
    t.Stain();
    eng::sdl::PaintFrame(t.renderer, p, list, 1.0f, 0.0f, 0.0f, Color{255, 0, 255, 255}, t.surface);
    if (clip) p.PaintScreen(t.renderer, next, 1.0f, 0.0f, 0.0f, clip, nullptr, t.surface);
    std::vector<Uint8> out = t.Bytes();
    p.ReleaseTextures();
    return out;
  }
  eng::Log log;
};

// The first pixel that differs, named.
std::string FirstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int pitch) {
  if (a.size() != b.size()) return "sizes differ";
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k])
      return "(" + std::to_string(k % pitch / 4) + ", " + std::to_string(k / pitch) + ") of " +
             std::to_string(
                 std::count_if(a.begin(), a.end(), [&, i = std::size_t{0}](Uint8 v) mutable { return v != b[i++]; })) +
             " bytes";
  return "";
}

TEST_P(PaintBandsTest, AWholeFrameIsTheFramePaintedOnOneThread) {
  DrawFixture f(kW, kH, kClear);
  kScenes[GetParam().scene].draw(f);
  const std::vector<Uint8> one = Paint(1, f.list, f.list, nullptr);
  const std::vector<Uint8> banded = Paint(GetParam().bands, f.list, f.list, nullptr);
  EXPECT_EQ(FirstDifference(one, banded, kW * 4), "");
}

TEST_P(PaintBandsTest, APartOfTheFrameIsThePartPaintedOnOneThread) {
  DrawFixture f(kW, kH, kClear);
  kScenes[GetParam().scene].draw(f);
  DrawFixture g(kW, kH, kClear);
  DrawNextFrame(g, GetParam().scene);
  const SDL_Rect clip{101, 177, 233, 371};
  const std::vector<Uint8> one = Paint(1, f.list, g.list, &clip);
  const std::vector<Uint8> banded = Paint(GetParam().bands, f.list, g.list, &clip);
  EXPECT_EQ(FirstDifference(one, banded, kW * 4), "");
}

INSTANTIATE_TEST_SUITE_P(Scenes, PaintBandsTest, ::testing::ValuesIn(Cases()), CaseName);

// Pictures made for a frame painted in bands are kept as pixels and made
// textures only when the renderer draws them; those made for the renderer
// are textures the bands read. Either way round, the next frame (old
// pictures and new) must be what a painter that only ever painted on one
// thread leaves.
struct Order {
  const char* name;
  int firstBands;
  int nextBands;
  bool nextInPart;  // the next frame a part, drawn by the renderer itself
};

const Order kOrders[] = {
    {"made_in_bands_then_drawn_on_one_thread", 5, 1, false},
    {"made_on_one_thread_then_drawn_in_bands", 1, 5, false},
    {"made_in_bands_then_a_part_drawn_by_the_renderer", 5, 1, true},
};

struct OrderCase {
  int order;
  int scene;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << kOrders[c.order].name << ", " << kScenes[c.scene].name; }

class PictureOrderTest : public ::testing::TestWithParam<OrderCase> {
 protected:
  PictureOrderTest() { log.SetEcho(false); }
  std::vector<Uint8> Paint(int firstBands, int nextBands, const eng::DrawList& list, const eng::DrawList& next) {
    Target t(SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(t.renderer) << SDL_GetError();
    if (!t.renderer) return {};
    Painter p(log);
    p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
    p.SetPixelFormat(SDL_PIXELFORMAT_ARGB8888);
    t.Stain();
    p.SetBands(firstBands);
    eng::sdl::PaintFrame(t.renderer, p, list, 1.0f, 0.0f, 0.0f, Color{255, 0, 255, 255}, t.surface);
    p.SetBands(nextBands);
    if (kOrders[GetParam().order].nextInPart) {
      const SDL_Rect clip{101, 177, 233, 371};
      p.PaintScreen(t.renderer, next, 1.0f, 0.0f, 0.0f, &clip);
    } else {
      eng::sdl::PaintFrame(t.renderer, p, next, 1.0f, 0.0f, 0.0f, Color{255, 0, 255, 255}, t.surface);
    }
    std::vector<Uint8> out = t.Bytes();
    p.ReleaseTextures();
    return out;
  }
  eng::Log log;
};

TEST_P(PictureOrderTest, PicturesDrawTheSameWhicheverWayTheyWereMade) {
  const Order& order = kOrders[GetParam().order];
  DrawFixture f(kW, kH, kClear);
  kScenes[GetParam().scene].draw(f);
  DrawFixture g(kW, kH, kClear);
  DrawNextFrame(g, GetParam().scene);
  const std::vector<Uint8> one = Paint(1, 1, f.list, g.list);
  const std::vector<Uint8> mixed = Paint(order.firstBands, order.nextBands, f.list, g.list);
  EXPECT_EQ(FirstDifference(one, mixed, kW * 4), "");
}

std::vector<OrderCase> OrderCases() {
  std::vector<OrderCase> out;
  for (int o = 0; o < static_cast<int>(std::size(kOrders)); ++o)
    for (int s = 0; s < static_cast<int>(std::size(kScenes)); ++s) out.push_back(OrderCase{o, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Orders, PictureOrderTest, ::testing::ValuesIn(OrderCases()),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                           return std::string(kOrders[info.param.order].name) + "_" + kScenes[info.param.scene].name;
                         });

TEST(PaintBands, PicturesDroppedInTheMiddleOfAFrameAreStillCopied) {
  // More shapes and strings in one frame than the caches hold: the first
  // ones' pictures (their pixels, kept for the bands) are dropped before the
  // frame is painted in bands.
  eng::Log log;
  log.SetEcho(false);
  DrawFixture f(kW, kH, kClear);
  const int n = static_cast<int>(Painter::kMaxCachedShapes) + 200;
  for (int k = 0; k < n; ++k) {
    const float x = 8.0f + (k % 70) * 8.4f;
    const float y = 890.0f - (k / 70) * 24.0f;
    f.Rect(x, y, 7.3f, 7.3f, Color{static_cast<Uint8>(k), static_cast<Uint8>(k >> 8), 200, 180}, 2.5f);
    if (k < static_cast<int>(Painter::kMaxCachedTexts) + 100) f.Text(x, y - 10, std::to_string(k), 9, kWhite);
  }
  std::vector<std::vector<Uint8>> frames;
  for (int bands : {1, 5}) {
    Target t(SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(t.renderer) << SDL_GetError();
    Painter p(log);
    p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
    p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
    p.SetBands(bands);
    t.Stain();
    eng::sdl::PaintFrame(t.renderer, p, f.list, 1.0f, 0.0f, 0.0f, kClear, t.surface);
    EXPECT_LE(p.stats().cachedShapes, Painter::kMaxCachedShapes);
    frames.push_back(t.Bytes());
    p.ReleaseTextures();
  }
  EXPECT_EQ(FirstDifference(frames[0], frames[1], kW * 4), "");
}

// The bands' own copies and fills against the renderer's, drawn straight:
// colour and alpha mods on a texture, blended and plain fills, pixels of no
// texture copied blended and plain, and a static texture, whose pixels cannot
// be reached, drawn by the renderer itself (the pixels then too).
TEST(PaintBands, KeptOperationsDrawWhatTheRendererDraws) {
  struct Way {
    const char* name;
    SDL_TextureAccess access;
  };
  for (const Way& way : {Way{"streaming", SDL_TEXTUREACCESS_STREAMING}, Way{"static", SDL_TEXTUREACCESS_STATIC}}) {
    SCOPED_TRACE(way.name);
    std::vector<std::vector<Uint8>> frames;
    for (bool banded : {false, true}) {
      Target t(SDL_PIXELFORMAT_ARGB8888);
      ASSERT_TRUE(t.renderer) << SDL_GetError();
      SDL_Texture* tex = SDL_CreateTexture(t.renderer, SDL_PIXELFORMAT_ARGB8888, way.access, 64, 300);
      ASSERT_TRUE(tex) << SDL_GetError();
      std::vector<Uint32> pixels(64 * 300);
      for (std::size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<Uint32>(k * 2654435761u);
      SDL_UpdateTexture(tex, nullptr, pixels.data(), 64 * 4);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tex, 200, 120, 90);
      SDL_SetTextureAlphaMod(tex, 170);
      t.Stain();
      const SDL_Rect src{3, 5, 60, 290};
      const SDL_Rect dst{41, 207, 60, 290};
      const SDL_Rect plain{0, 190, 300, 40};
      const SDL_Rect veil{20, 100, 500, 600};
      // Pixels of no texture, once blended and once plain, across bands.
      const SDL_Rect pixelSrc{2, 4, 50, 200};
      const SDL_Rect pixelDst[2] = {{300, 150, 50, 200}, {330, 420, 50, 200}};
      const SDL_BlendMode pixelMode[2] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE};
      eng::sdl::PaintBands bands;
      if (banded) {
        ASSERT_TRUE(bands.Start(t.renderer, t.surface, SDL_Rect{0, 0, kW, kH}, 5));
        bands.Fill(plain, Color{10, 200, 30, 255}, SDL_BLENDMODE_NONE);
        bands.Copy(tex, src, dst);
        for (int k = 0; k < 2; ++k)
          bands.CopyPixels(pixels.data(), 64, 300, 64 * 4, SDL_PIXELFORMAT_ARGB8888, pixelMode[k], pixelSrc,
                           pixelDst[k]);
        bands.Fill(veil, Color{250, 20, 90, 77}, SDL_BLENDMODE_BLEND);
        bands.Finish();
      } else {
        SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(t.renderer, 10, 200, 30, 255);
        SDL_RenderFillRect(t.renderer, &plain);
        SDL_RenderCopy(t.renderer, tex, &src, &dst);
        for (int k = 0; k < 2; ++k) {
          SDL_Texture* of = SDL_CreateTexture(t.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 300);
          ASSERT_TRUE(of) << SDL_GetError();
          SDL_UpdateTexture(of, nullptr, pixels.data(), 64 * 4);
          SDL_SetTextureBlendMode(of, pixelMode[k]);
          SDL_RenderCopy(t.renderer, of, &pixelSrc, &pixelDst[k]);
          SDL_DestroyTexture(of);
        }
        SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(t.renderer, 250, 20, 90, 77);
        SDL_RenderFillRect(t.renderer, &veil);
      }
      frames.push_back(t.Bytes());
      SDL_DestroyTexture(tex);
    }
    EXPECT_EQ(FirstDifference(frames[0], frames[1], kW * 4), "");
  }
}

}  // namespace paint_bands_test
