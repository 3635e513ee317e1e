// Painting a whole screen takes shortcuts: veils folded into the colours
// beneath them, items composited over a known backdrop, the background left
// out where opaque items cover it, big boxes in pieces, textures reused. Each
// must leave the picture that plainly painting every item gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frontend/sdl/painter.h"
#include "frontend/sdl/shape_cache.h"
#include "tests/frontend/draw_fixture.h"
#include "tests/support/colors.h"

namespace {

using eng::Color;
using eng::sdl::Image;
using eng::sdl::Painter;

const Color kClear{18, 24, 38, 255};
// The low alpha lets most of what lies beneath show through, so compositing a cell over a wrongly
// assumed backdrop changes its colour visibly.
const Color kCell{96, 118, 170, 72};
const Color kCellEdge{140, 160, 210, 70};

// A software renderer over a surface in memory, so the painted pixels can be read back without a
// window. It owns both and is handed around by reference. If either cannot be made the renderer
// stays null, which several tests check before painting.
struct SoftTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SoftTarget(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  // The renderer draws into the surface, so it has to go first.
  ~SoftTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  Image Read() const {
    // SDL may queue drawing commands; without the flush the surface could lack the latest items
    // when its pixels are read directly.
    SDL_RenderFlush(renderer);
    Image img;
    img.width = surface->w;
    img.height = surface->h;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Uint32 p;
        // Rows are pitch bytes apart, which may exceed four bytes times the width. Unpacking
        // through the surface's own format gives plain colour channels, so pictures from targets
        // of different formats can be compared.
        std::memcpy(&p, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Color& c = img.pixels[static_cast<std::size_t>(y) * img.width + x];
        SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
      }
    return img;
  }
  // Leftovers of another frame, in every pixel.
  void Stain() {
    // The products wrap at 256, giving a pattern that differs between neighbours: pixel (8, 3)
    // becomes 40, 17, 71. It is opaque and the same each time, so a pixel the painter forgets
    // shows up as a repeatable difference.
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const Uint32 p = SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 37), static_cast<Uint8>(y * 91),
                                     static_cast<Uint8>((x ^ y) * 53), 255);
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &p, 4);
      }
  }
};

struct Scene {
  const char* name;
  std::function<void(DrawFixture&)> draw;
};

// Plain gives the reference picture and Frame the one made with the shortcuts. Plain builds its
// own painter and target on each call, while Frame uses the caller's, so calling Frame again with
// the same painter exercises its caches.
class PaintScreenTest : public ::testing::Test {
 protected:
  PaintScreenTest() { log.SetEcho(false); }
  // Every item blended in turn over the cleared screen.
  Image Plain(const eng::DrawList& list, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    SoftTarget t(static_cast<int>(list.screenW), static_cast<int>(list.screenH), format);
    Painter p(log);
    p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
    p.SetPixelFormat(format);
    SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(t.renderer, list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    SDL_RenderClear(t.renderer);
    // Paint draws the items over what is already in the target, which is why the clear comes
    // first. PaintFrame, used by Frame, deals with the background itself.
    p.Paint(t.renderer, list, 1.0f, 0.0f, 0.0f);
    const Image img = t.Read();
    // The textures belong to the target's renderer and are released while it still exists.
    p.ReleaseTextures();
    return img;
  }
  // A whole frame over what an earlier frame left.
  Image Frame(const eng::DrawList& list, Painter& p, SoftTarget& t) {
    // Staining comes before each frame, so a right result cannot be left over from the previous
    // one. The magenta passed below is far from the scenes' colours and would fail the comparison
    // wherever it replaced one of them.
    t.Stain();
    eng::sdl::PaintFrame(t.renderer, p, list, 1.0f, 0.0f, 0.0f, Color{255, 0, 255, 255});
    return t.Read();
  }
  // Each scene painted whole, twice, must be what plain painting leaves.
  void ExpectFramesMatchPlain(const std::vector<Scene>& scenes, int w, int h);
  eng::Log log;
};

// Pixels further apart than rounding allows, with the first of them named.
int Differing(const Image& a, const Image& b, int tolerance, std::string& first) {
  // Counts the pixels beyond the tolerance. The loops follow a's size, so b must be at least as
  // large. The text in first is written only at the first mismatch and keeps its old value when
  // there is none.
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Color p = a.At(x, y);
      const Color q = b.At(x, y);
      if (Near(p, q, tolerance)) continue;
      if (n++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(p.r) + "," +
                std::to_string(p.g) + "," + std::to_string(p.b) + " vs " + std::to_string(q.r) + "," +
                std::to_string(q.g) + "," + std::to_string(q.b);
    }
  return n;
}

// A few rows of the board: translucent cells with digits.
void Cells(DrawFixture& f, float x0, float y0, int cols, int rows, float pitch, float size) {
  // Rows run downwards because y falls as i grows. With a pitch of 103.7 and a size of 101.6, a
  // gap of 2.1 pixels shows the background, and the fraction places cells differently against the
  // pixel grid.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      auto& d = f.Rect(x0 + j * pitch, y0 - i * pitch, size, size, kCell, size * 0.24f);
      d.color2 = kCellEdge;
      d.outlineWidth = size * 0.03f;
    }
  // The digits go in after all the cells, so each is blended over a translucent cell that itself
  // lies over the background. With 4 columns, row 1 and column 2 show (1 * 4 + 2) % 10 = 6.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      f.Text(x0 + j * pitch, y0 - i * pitch, std::to_string((i * cols + j) % 10), size * 0.58f, kWhite,
             eng::Align::Center, true);
}

TEST_F(PaintScreenTest, AWholeFrameMatchesPlainPaintingOverLeftovers) {
  const std::vector<Scene> scenes = {
      {"cells with digits over the background", [](DrawFixture& f) { Cells(f, 60.3f, 420.6f, 4, 3, 103.7f, 101.6f); }},
      {"bands, boxes and gaps left to the background",
       [](DrawFixture& f) {
         // This band reaches from the top of the screen down to row 79.4. Row 79 is covered only
         // in part, so the background has to be painted beneath it even though the band is opaque.
         f.Rect(200, 460.3f, 400, 79.4f, Color{27, 35, 56, 255});
         f.Rect(100.4f, 300, 150.5f, 90, Color{52, 66, 102, 255}, 20);
         f.Rect(320.6f, 300.2f, 170, 60.5f, Color{46, 184, 106, 255}, 30);
         f.Ellipse(60, 120, 59.4f, 59.4f, Color{214, 146, 24, 255});
         // Spans x 50 to 450 and y -0.25 to 2.65, so it runs past the right edge and the bottom of
         // the 400 by 500 screen.
         f.Rect(250, 1.2f, 400, 2.9f, Color{52, 64, 96, 255});
         f.Text(200, 460, "LEVEL 12", 40, kWhite, eng::Align::Center, true);
       }},
      {"strokes beneath translucent cells and over them",
       [](DrawFixture& f) {
         // The cells that follow lie partly over these opaque strokes and partly over background,
         // so no single backdrop colour holds for a whole cell.
         f.Line({60, 420}, {160, 420}, 60, 60, Color{255, 54, 0, 255}, Color{255, 54, 0, 255});
         f.Line({160, 420}, {260, 316}, 60, 60, Color{255, 54, 0, 255}, Color{255, 54, 0, 255});
         Cells(f, 60.3f, 420.6f, 4, 2, 103.7f, 101.6f);
         // Width, colour and alpha all change along this stroke: 40 to 20 wide, and 200 to 255
         // opaque.
         f.Line({60, 212}, {372, 212}, 40, 20, Color{0, 84, 147, 200}, Color{0, 200, 147, 255});
       }},
      {"a veil over the board, a panel above it",
       [](DrawFixture& f) {
         f.Rect(200, 450, 400, 100, Color{27, 35, 56, 255});
         Cells(f, 60.3f, 330.6f, 4, 3, 103.7f, 101.6f);
         // The veil covers the screen exactly and changes only what was added before it. The
         // background's red of 18 becomes (6 * 190 + 18 * 65) / 255, about 9, while the panel and
         // pill added later keep their own colours.
         f.Rect(200, 250, 400, 500, Color{6, 9, 16, 190});
         auto& panel = f.Rect(200, 250, 300.5f, 260.2f, Color{33, 43, 68, 255}, 40);
         panel.color2 = Color{74, 90, 128, 255};
         panel.outlineWidth = 4.3f;
         auto& pill = f.Rect(200, 230, 250, 70, Color{46, 184, 106, 255}, 35);
         pill.color2 = Color{0, 0, 0, 60};
         pill.outlineWidth = 4;
         f.Text(200, 230, "MORE COINS", 28, kWhite, eng::Align::Center, true);
       }},
      {"two veils, and items between them",
       [](DrawFixture& f) {
         Cells(f, 60.3f, 420.6f, 4, 2, 103.7f, 101.6f);
         // Reaches 10 pixels past the screen on each side and must still count as covering it. The
         // cells lie beneath both veils, the red box only beneath the second, and the text beneath
         // neither.
         f.Rect(200, 250, 420, 520, Color{0, 0, 0, 120});
         f.Rect(200, 250, 200, 120, Color{200, 60, 60, 255}, 20);
         f.Rect(200, 250, 400, 500, Color{255, 255, 255, 40});
         f.Text(200, 250, "AFTER", 30);
       }},
      {"an opaque full-screen rectangle hides what came before",
       [](DrawFixture& f) {
         Cells(f, 60.3f, 420.6f, 4, 2, 103.7f, 101.6f);
         // Fully opaque and exactly the size of the screen, so no earlier item can show. The
         // translucent box after it must blend with this colour and not with the cleared
         // background.
         f.Rect(200, 250, 400, 500, Color{40, 10, 10, 255});
         f.Rect(200, 250, 100, 100, kCell, 20);
       }},
      {"translucent shapes over each other and off the screen",
       [](DrawFixture& f) {
         f.Rect(100, 100, 300, 250, Color{255, 255, 255, 235}, 24);
         f.Rect(180, 160, 300, 250, Color{80, 160, 255, 120}, 50);
         // The fill has no alpha, so only the outline shows and the inside must leave the shapes
         // beneath untouched. At x 380 with a width of 200 the ring also runs past the right edge.
         auto& ring = f.Ellipse(380, 420, 200, 160, Color{0, 0, 0, 0});
         ring.color2 = Color{255, 196, 58, 255};
         ring.outlineWidth = 6;
         f.Rect(-10, 480, 100, 60, Color{60, 200, 60, 255}, 12);
         f.Text(395, 30, "edge text", 30, kWhite, eng::Align::Left);
       }},
      {"many big texts, their tints worked out ahead side by side",
       [](DrawFixture& f) {
         f.Rect(200, 250, 400, 200, Color{27, 35, 56, 255});
         // Each string is different, so no text can be reused from another. The box spans y 150 to
         // 350, which puts some texts over it and others over bare background.
         for (int k = 0; k < 8; ++k)
           f.Text(200, 40.0f + 60.0f * k, "LEVEL " + std::to_string(100 + k), 52,
                  k % 2 ? kWhite : Color{255, 196, 58, 255}, eng::Align::Center, k % 3 == 0);
       }},
      {"text over a band, over a box and across both",
       [](DrawFixture& f) {
         f.Rect(200, 400, 400, 80, Color{27, 35, 56, 255});
         f.Rect(200, 300, 240, 90, Color{52, 66, 102, 255}, 45);
         f.Text(200, 400, "ON THE BAND", 30, Color{255, 196, 58, 255});
         f.Text(200, 300, "IN THE PILL", 24);
         // The band ends at y 360 and the box begins at y 345, so this text crosses the band, the
         // background in the gap and the box, and cannot be tinted for one backdrop.
         f.Text(200, 352, "ACROSS", 40, kWhite, eng::Align::Center, true);
       }},
  };
  ExpectFramesMatchPlain(scenes, 400, 500);
}

// Opaque fills wide enough to be filled (not copied) are left out on the
// rows later opaque items cover across them; only later ones count, and a
// hidden item, never drawn, covers nothing.
TEST_F(PaintScreenTest, FillsLeftOutBeneathLaterOpaqueItemsMatchPlainPainting) {
  const std::vector<Scene> scenes = {
      {"opaque panels and bars over each other, a later one cutting rows off an earlier",
       [](DrawFixture& f) {
         // This fill spans y 250 to 450. The next covers 380 to 450 and the third 80 to 300, both
         // across its full width, so only y 300 to 380 is still visible: picture rows 120 to 200.
         f.Rect(320, 350, 640, 200, Color{20, 26, 41, 255});
         f.Rect(320, 415, 640, 70, Color{27, 35, 56, 255});
         f.Rect(320, 190, 640, 220, Color{52, 66, 102, 255});
         f.Text(320, 300, "OVER THE PANELS", 30);
       }},
      {"a panel over bars it hides",
       [](DrawFixture& f) {
         // Spans y 160 to 200, inside the next bar at 140 to 220, and both lie inside the last
         // panel at 20 to 240. Neither bar may leave a trace.
         f.Rect(320, 180, 640, 40, Color{200, 60, 60, 255});
         f.Rect(320, 180, 640, 80, Color{46, 184, 106, 255});
         f.Rect(320, 130, 640, 220, Color{33, 43, 68, 255});
       }},
  };
  ExpectFramesMatchPlain(scenes, 640, 500);
}

void PaintScreenTest::ExpectFramesMatchPlain(const std::vector<Scene>& scenes, int w, int h) {
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    DrawFixture f(static_cast<float>(w), static_cast<float>(h), kClear);
    s.draw(f);
    const Image plain = Plain(f.list);
    // The target and painter outlive both frames below, so the second can draw on what the first
    // cached. Both are compared with the one plain picture.
    SoftTarget t(w, h);
    ASSERT_TRUE(t.renderer) << SDL_GetError();
    Painter p(log);
    p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
    p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
    std::string first;
    // Twice: the second frame is painted from the caches. The renderer's
    // blending rounds down a little at every step, so a stack of glyph
    // edges and veils drifts a few levels from colours worked out at once.
    for (const char* which : {"first frame", "cached frame"}) {
      // The trace tells a failure in the first drawing from one that appears only when cached
      // pictures are reused.
      SCOPED_TRACE(which);
      EXPECT_EQ(Differing(plain, Frame(f.list, p, t), 6, first), 0) << first;
    }
    p.ReleaseTextures();
  }
}

TEST_F(PaintScreenTest, BigBoxesInPiecesMatchTheWholeShape) {
  // Boxes too big for one texture go as corner pieces and runs; they must
  // show the picture of the whole box.
  struct Case {
    const char* name;
    float x, y, w, h, radius, outline;
    Color fill, edge;
  };
  // The cases vary what the pieces must join up: rounded and square corners, an opaque or
  // translucent fill, an outline alone, and a radius larger than the box allows.
  const std::vector<Case> cases = {
      {"panel with an outline", 250.3f, 260.6f, 421.6f, 394.4f, 51.8f, 4.3f, Color{33, 43, 68, 255},
       Color{74, 90, 128, 255}},
      {"pill", 250, 250, 381.9f, 132.5f, 66.25f, 3.97f, Color{46, 184, 106, 255}, Color{0, 0, 0, 60}},
      {"translucent card", 249.6f, 251.1f, 400, 300, 24, 0, Color{255, 255, 255, 235}, Color{0, 0, 0, 0}},
      {"outline only", 250.2f, 249.7f, 410, 330, 30, 12.5f, Color{0, 0, 0, 0}, Color{255, 196, 58, 200}},
      {"sharp corners, thick outline", 250.5f, 250.5f, 333, 333, 0, 20, Color{200, 40, 40, 255},
       Color{40, 200, 40, 255}},
      {"radius beyond half the side", 250, 250, 420, 170, 200, 3, Color{56, 128, 222, 255}, Color{0, 0, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFixture f(500, 500, kClear);
    auto& d = f.Rect(c.x, c.y, c.w, c.h, c.fill, c.radius);
    d.color2 = c.edge;
    d.outlineWidth = c.outline;
    // The whole box rasterised in one picture at the same quarter-pixel
    // placement, laid over the background.
    const long qx = std::lround((c.x - c.w * 0.5f) * 4);
    // Gives the top edge in picture rows, in quarter pixels, after turning y over. For the first
    // case 500 - 260.6 - 197.2 = 42.2, times 4 is 168.8, which rounds to 169, or 42.25 pixels.
    const long qy = std::lround((500 - c.y - c.h * 0.5f) * 4);
    // The size is rounded by itself and added to the start edge, so the box keeps one size
    // wherever it stands.
    const long qw = std::lround(c.w * 4);
    const long qh = std::lround(c.h * 4);
    // The radius is held to half the shorter side. In the last case 200 pixels is 800 quarters,
    // but the height of 170 is 680 quarters, so the radius becomes 340, or 85 pixels.
    const auto qr = static_cast<std::int32_t>(std::min(std::lround(c.radius * 4), std::min(qw, qh) / 2));
    const auto qo = static_cast<std::int32_t>(c.outline > 0 ? std::lround(c.outline * 4) : 0);
    const eng::sdl::ShapeKey whole = eng::sdl::ShapeKey::Box(
        false, 500, 500, static_cast<std::int32_t>(qx), static_cast<std::int32_t>(qx + qw),
        static_cast<std::int32_t>(qy), static_cast<std::int32_t>(qy + qh), qr, qo, c.fill, c.edge);
    std::vector<Color> picture;
    // Laying the colours over the background before rasterising gives finished pixels, so the
    // expected picture needs no blending by the renderer and a tolerance of 2 is enough.
    eng::sdl::RasterizeShape(whole.Over(kClear), picture);
    Image expect;
    expect.width = expect.height = 500;
    expect.pixels = picture;
    std::string first;
    EXPECT_EQ(Differing(expect, Plain(f.list), 2, first), 0) << first;
    SoftTarget t(500, 500);
    // A new painter for each case, so no piece comes from an earlier box. It needs no fonts, as
    // nothing here draws text.
    Painter p(log);
    p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(Differing(expect, Frame(f.list, p, t), 2, first), 0) << first;
    p.ReleaseTextures();
  }
}

TEST_F(PaintScreenTest, ACachedShapeDrawsWhatAFreshOneDraws) {
  // The same shapes, moved by whole pixels and painted again from the cache,
  // give exactly the moved picture; a fresh painter gives the same too.
  auto scene = [](float dx, float dy) {
    // Offsets are added to every item, so a whole-pixel move keeps each shape's place within its
    // pixel: 200.3 becomes 207.3. A fractional move could need new pictures.
    DrawFixture f(300, 300, kClear);
    f.Line({40 + dx, 60 + dy}, {140 + dx, 160 + dy}, 30, 30, Color{255, 54, 0, 255}, Color{255, 54, 0, 255});
    auto& cell = f.Rect(200.3f + dx, 80.6f + dy, 101.6f, 101.6f, kCell, 24.4f);
    cell.color2 = kCellEdge;
    cell.outlineWidth = 3;
    f.Ellipse(80.45f + dx, 230.2f + dy, 43.9f, 43.9f, Color{255, 196, 58, 255});
    f.Rect(200 + dx, 230 + dy, 120, 50, Color{66, 80, 112, 255}, 25);
    f.Text(200 + dx, 230 + dy, "HINT", 24, kWhite, eng::Align::Center, true);
    return f;
  };
  SoftTarget t(300, 300);
  Painter p(log);
  p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
  p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
  DrawFixture here = scene(0, 0);
  const Image a = Frame(here.list, p, t);
  // The counters keep running from frame to frame, so the number after the first frame is the base
  // for checking that the second renders no further shape.
  const auto made = p.stats().shapeRenders;
  DrawFixture moved = scene(7, -5);
  const Image b = Frame(moved.list, p, t);
  EXPECT_EQ(p.stats().shapeRenders, made) << "moved by whole pixels, every shape comes from the cache";
  EXPECT_GT(p.stats().shapeHits, 0u);
  int differing = 0;
  // With y up, a move of (7, -5) goes 7 columns right and 5 rows down in the picture. The margin
  // of 20 keeps x + 7 and y + 5 inside the 300 by 300 image.
  for (int y = 20; y < 280; ++y)
    for (int x = 20; x < 280; ++x) differing += a.At(x, y) == b.At(x + 7, y + 5) ? 0 : 1;
  EXPECT_EQ(differing, 0);

  SoftTarget t2(300, 300);
  // This painter has nothing cached, so equality with b shows that reuse changes no pixel at all;
  // no tolerance is given.
  Painter fresh(log);
  fresh.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
  fresh.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
  const Image c = Frame(moved.list, fresh, t2);
  EXPECT_TRUE(b.pixels == c.pixels);
  p.ReleaseTextures();
  fresh.ReleaseTextures();
}

TEST_F(PaintScreenTest, EveryPixelFormatGivesTheSamePicture) {
  DrawFixture f(300, 300, kClear);
  Cells(f, 60.3f, 250.6f, 2, 2, 103.7f, 101.6f);
  f.Line({30, 50}, {270, 80}, 20, 20, Color{255, 54, 0, 255}, Color{40, 90, 255, 255});
  f.Rect(150, 150, 300, 300, Color{6, 9, 16, 100});
  f.Rect(150, 40, 200, 60, Color{46, 184, 106, 255}, 30);
  // The reference is read as colour channels in the default format, so the pictures below must
  // match it whatever order their bytes are stored in.
  const Image reference = Plain(f.list);
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_BGRA8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SoftTarget t(300, 300, format);
    ASSERT_TRUE(t.renderer) << SDL_GetError();
    Painter p(log);
    p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
    // The painter is told the format its target has before it paints or makes pictures for it.
    p.SetPixelFormat(format);
    std::string first;
    EXPECT_EQ(Differing(reference, Frame(f.list, p, t), 4, first), 0) << first;
    EXPECT_EQ(Differing(reference, Plain(f.list, format), 4, first), 0) << first;
    p.ReleaseTextures();
  }
}

TEST_F(PaintScreenTest, ShapesTooBigToCacheAreStillDrawn) {
  DrawFixture f(1000, 1000, kClear);
  f.Ellipse(500, 500, 900, 900, Color{200, 50, 50, 255});
  f.Line({50, 950}, {950, 50}, 600, 600, Color{50, 50, 200, 128}, Color{50, 50, 200, 128});
  // Far outside any screen: nothing to draw, nothing to break.
  f.Rect(1e9f, 1e9f, 50, 50, kWhite, 10);
  f.Line({-1e9f, 0}, {1e9f, 1}, 4, 4, kWhite, kWhite);
  SoftTarget t(1000, 1000);
  Painter p(log);
  p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
  const Image img = Frame(f.list, p, t);
  // At four bytes a pixel a 900 by 900 ellipse alone takes 3,240,000 bytes and the stroke is
  // larger, so the two could not both be kept within this limit of 4,194,304.
  EXPECT_LE(p.stats().shapeBytes, 4u << 20) << "the big shapes are not cached";
  // The ellipse fills its middle, the stroke (down the diagonal of the
  // picture) blends over it, the corners of the box around the ellipse show
  // the background.
  EXPECT_TRUE(Near(img.At(500, 500), Color{125, 50, 125, 255}, 4));
  // This point is about 354 pixels from the centre: inside the ellipse's radius of 450 but outside
  // the stroke's half width of 300, so the red is unblended. At the centre both meet, and red is
  // (50 * 128 + 200 * 127) / 255, about 125.
  EXPECT_TRUE(Near(img.At(750, 250), Color{200, 50, 50, 255}, 4));
  EXPECT_TRUE(Near(img.At(970, 30), kClear, 4));
  EXPECT_TRUE(Near(img.At(30, 970), kClear, 4));
  p.ReleaseTextures();
}

TEST_F(PaintScreenTest, ATransparentBackgroundStaysTransparent) {
  // Nothing is known beneath a see-through background: no shortcuts, and
  // untouched pixels keep their alpha.
  DrawFixture f(200, 200, Color{0, 0, 0, 0});
  f.Rect(100, 100, 80, 80, Color{255, 0, 0, 255}, 10);
  f.Rect(100, 100, 200, 200, Color{0, 0, 255, 128});
  SoftTarget t(200, 200);
  Painter p(log);
  p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
  // The stain is opaque, so the low alpha expected at the corner can only appear if the frame
  // replaces the old pixels and does not blend over them.
  t.Stain();
  eng::sdl::PaintFrame(t.renderer, p, f.list, 1.0f, 0.0f, 0.0f, Color{0, 0, 0, 0});
  const Image img = t.Read();
  // Only the blue layer touches this corner. Blending it over empty pixels scales its 255 by 128 /
  // 255 and leaves both blue and alpha at 128.
  EXPECT_NEAR(img.At(5, 5).a, 128, 2);
  EXPECT_NEAR(img.At(5, 5).b, 128, 2);
  EXPECT_NEAR(img.At(100, 100).a, 255, 3);
  // The blue layer lets 127 / 255 of the opaque red beneath it through, so red drops from 255 to
  // 127 while alpha stays full.
  EXPECT_NEAR(img.At(100, 100).r, 127, 2);
  p.ReleaseTextures();
}

// What a later item covers with opaque colour is not drawn, nor its shape
// made, and the picture stays what plain painting gives. A table of a marked
// box (a colour no other item has) against what comes after it: the box's
// shape is made only where some of it can still show.
TEST_F(PaintScreenTest, ItemsHiddenBeneathOpaqueOnesAreNotDrawn) {
  const Color kMarked{201, 7, 77, 255};
  const Color kPanel{33, 43, 68, 255};
  struct Case {
    const char* what;
    std::function<void(DrawFixture&)> after;  // drawn after the marked box at (200, 250), 60 x 40
    bool shown;
  };
  // The cases turn on the shape and not its bounds. The panel with a 120 radius has bounds that
  // contain the marked box, yet the box's outer corner near (170, 270) is about 163 from the
  // corner arc's centre at (280, 150), so it still shows.
  const std::vector<Case> cases = {
      {"nothing over it", [](DrawFixture&) {}, true},
      {"an opaque panel over all of it", [&](DrawFixture& f) { f.Rect(200, 250, 300, 260, kPanel, 40); }, false},
      {"an opaque panel over all of it, under a veil",
       [&](DrawFixture& f) {
         // The veil comes after the marked box and the opaque panel after both, so neither can be
         // seen within the panel.
         f.Rect(200, 250, 400, 500, Color{6, 9, 16, 190});
         f.Rect(200, 250, 300, 260, kPanel, 40);
       },
       false},
      {"an opaque panel over most of it", [&](DrawFixture& f) { f.Rect(220, 250, 60, 200, kPanel); }, true},
      {"a translucent panel over all of it",
       [&](DrawFixture& f) {
         f.Rect(200, 250, 300, 260, Color{33, 43, 68, 200}, 40);
       },
       true},
      {"only the rounded corner of a panel over it", [&](DrawFixture& f) { f.Rect(310, 140, 300, 260, kPanel, 120); },
       true},
      {"a text in between, then the panel",
       [&](DrawFixture& f) {
         // The text lies over the box but hides only parts of it. It is the later panel that
         // covers both, and an item between them must not keep the box from being skipped.
         f.Text(200, 250, "UNDER", 30);
         f.Rect(200, 250, 300, 260, kPanel, 40);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds the scene with or without the marked box and otherwise the same, so any difference in
    // work between the two comes from that box.
    auto scene = [&](bool marked) {
      DrawFixture f(400, 500, kClear);
      Cells(f, 60.3f, 420.6f, 4, 2, 103.7f, 101.6f);
      if (marked) f.Rect(200.3f, 250.2f, 60, 40, kMarked, 8);
      c.after(f);
      return f;
    };
    DrawFixture with = scene(true);
    DrawFixture without = scene(false);
    SoftTarget t(400, 500);
    ASSERT_TRUE(t.renderer) << SDL_GetError();
    // Each call uses a new painter, so nothing is cached and the count covers one frame. The
    // target is shared, but Frame stains it first, so neither call depends on the other. The
    // picture is optional and wanted only for the scene with the box.
    auto renders = [&](const eng::DrawList& list, Image* picture) {
      Painter p(log);
      p.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
      p.SetPixelFormat(SDL_PIXELFORMAT_RGBA32);
      const Image img = Frame(list, p, t);
      if (picture) *picture = img;
      const std::uint64_t n = p.stats().shapeRenders;
      p.ReleaseTextures();
      return n;
    };
    Image picture;
    // The cells, panels and veils cost the same in both scenes, so the difference is 1 if the
    // marked box's shape was made and 0 if it was skipped.
    const std::uint64_t extra = renders(with.list, &picture) - renders(without.list, nullptr);
    EXPECT_EQ(extra, c.shown ? 1u : 0u);
    std::string first;
    EXPECT_EQ(Differing(Plain(with.list), picture, 6, first), 0) << first;
  }
}

}  // namespace
