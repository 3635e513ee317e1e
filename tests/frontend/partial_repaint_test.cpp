// A frame repainted only where the draw list changed must be the frame a
// whole paint gives, pixel for pixel, through a trace from the press to a
// match and a miss, a button held and a panel's coming and going, at full
// size and letterboxed.
#include "frontend/sdl/partial_repaint.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/sdl/painter.h"
#include "tests/frontend/draw_fixture.h"
#include "tests/play/play_fixture.h"
#include "tests/support/slow_build.h"

namespace {

using eng::sdl::PartialRepaint;

// A software renderer on a memory picture, painted through a kept frame.
struct Screen {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<eng::sdl::Painter> painter;
  PartialRepaint repaint;
  Screen(eng::Log& log, int w, int h, PartialRepaint::Keep keep) : repaint(keep) {
    // Painted straight on: opaque, as a window's own surface is. Through a
    // kept frame: with alpha, so that the frame's own alpha shows.
    surface = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, 32, keep == PartialRepaint::Keep::Auto ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    painter = std::make_unique<eng::sdl::Painter>(log);
    painter->LoadFonts(DrawFixture::Regular(), DrawFixture::Bold());
  }
  ~Screen() {
    repaint.ReleaseTexture();
    painter->ReleaseTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::vector<std::uint32_t> Show(const eng::DrawList& list, float scale, float ox, float oy) {
    repaint.Paint(renderer, *painter, list, scale, ox, oy, eng::Color{6, 8, 12, 255});
    std::vector<std::uint32_t> px(static_cast<std::size_t>(surface->w) * surface->h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), surface->w * 4);
    SDL_RenderPresent(renderer);
    return px;
  }
};

struct View {
  const char* name;  // the test's own name
  const char* what;
  int w, h;
  float scale, ox, oy;
  PartialRepaint::Keep keep;  // the software renderer's own output, or a kept texture as with GL
};

void PrintTo(const View& v, std::ostream* os) { *os << v.what; }

// One case a view, so that the three run side by side.
class PartialRepaintTest : public PlayTest, public ::testing::WithParamInterface<View> {};

TEST_P(PartialRepaintTest, EveryFrameOfATraceIsTheWholePaint) {
  const View& v = GetParam();
  {
    Build("12345,678");
    const std::vector<Coord> match = FindOtherPath("12345", {});
    ASSERT_EQ(match.size(), 5u);
    {
      Screen partial(tw->log, v.w, v.h, v.keep);
      Screen whole(tw->log, v.w, v.h, v.keep);
      ASSERT_TRUE(partial.renderer && whole.renderer);
      const bool direct = v.keep == PartialRepaint::Keep::Auto;
      eng::DrawList list;
      int step = 0;
      int partialFrames = 0;
      // Every frame is painted in part; in a slow build only every fourth
      // frame of a run (and its last) is also painted whole and compared.
      auto paintOnly = [&] {
        W().BuildDrawList(list);
        partial.Show(list, v.scale, v.ox, v.oy);
        if (!partial.repaint.lastFull()) ++partialFrames;
        ++step;
      };
      auto check = [&](const char* what) {
        W().BuildDrawList(list);
        whole.repaint.Forget();
        const std::vector<std::uint32_t> want = whole.Show(list, v.scale, v.ox, v.oy);
        const std::vector<std::uint32_t> got = partial.Show(list, v.scale, v.ox, v.oy);
        if (!partial.repaint.lastFull()) ++partialFrames;
        EXPECT_EQ(partial.repaint.direct(), direct) << v.what;
        std::size_t bad = 0;
        std::size_t first = 0;
        for (std::size_t k = 0; k < want.size(); ++k)
          if (want[k] != got[k] && bad++ == 0) first = k;
        EXPECT_EQ(bad, 0u) << v.what << ", step " << step << " (" << what << "): first wrong pixel at ("
                           << first % static_cast<std::size_t>(v.w) << ", " << first / static_cast<std::size_t>(v.w)
                           << ")";
        ++step;
      };
      auto frames = [&](int n, const char* what) {
        const int every = SlowBuild() ? 4 : 1;
        for (int k = 0; k < n; ++k) {
          tw->Frames(1);
          if (k % every == 0 || k == n - 1)
            check(what);
          else
            paintOnly();
        }
      };
      tw->Frames(60);
      check("the board at rest");
      // The match: press, move through every cell, release, then its marks.
      DownOn(match[0]);
      check("press");
      for (std::size_t k = 1; k < match.size(); ++k) {
        MoveTo(match[k]);
        check("move");
      }
      MoveTo(match[match.size() - 2]);
      check("back a cell");
      MoveTo(match.back());
      check("on again");
      tw->Up();
      check("release on a match");
      frames(30, "after the match");
      // A miss: two neighbours that spell no target.
      const std::vector<Coord> miss = FindOtherPath("67", {});
      ASSERT_EQ(miss.size(), 2u);
      DownOn(miss[0]);
      check("press");
      MoveTo(miss[1]);
      check("move");
      tw->Up();
      check("release on a miss");
      frames(30, "after the miss");
      // A button held, left and let go; then a panel coming and going.
      const eng::Object* setting = W().FindActiveButton("btnSetting");
      ASSERT_NE(setting, nullptr);
      const eng::Vec2 sc = setting->position();
      tw->Down(sc.x, sc.y);
      check("a button pressed");
      tw->Move(sc.x + 300.0f, sc.y);
      check("off the button");
      tw->Up();
      check("let go elsewhere");
      frames(10, "after the button");
      tw->Down(sc.x, sc.y);
      check("pressed again");
      tw->Up();
      frames(20, "the settings panel coming in");
      const eng::Object* close = W().FindActiveButton("btnClose");
      ASSERT_NE(close, nullptr);
      tw->Down(close->position().x, close->position().y);
      tw->Up();
      frames(20, "the settings panel going");
      EXPECT_GT(partialFrames, step / 2) << v.what << ": most frames of a trace are repainted in part";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Views, PartialRepaintTest,
                         ::testing::Values(View{"FullSize", "full size", 1080, 2340, 1.0f, 0.0f, 0.0f,
                                                PartialRepaint::Keep::Auto},
                                           View{"FullSizeInATexture", "full size, in a texture", 1080, 2340, 1.0f, 0.0f,
                                                0.0f, PartialRepaint::Keep::InTexture},
                                           View{"LetterboxedInATexture", "letterboxed, in a texture", 480, 960, 0.4f,
                                                24.0f, 12.0f, PartialRepaint::Keep::InTexture}),
                         [](const ::testing::TestParamInfo<View>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A shape that swells and settles back, as a tag or a card does when it pops,
// over another shape and under a text: every frame in part is the whole paint.
TEST(PartialRepaintShapes, AShapeThatChangesSizeIsRepaintedWhole) {
  eng::Log log;
  log.SetEcho(false);
  for (PartialRepaint::Keep keep : {PartialRepaint::Keep::Auto, PartialRepaint::Keep::InTexture}) {
    Screen partial(log, 400, 300, keep);
    Screen whole(log, 400, 300, keep);
    ASSERT_TRUE(partial.renderer && whole.renderer);
    for (int step = 0; step <= 20; ++step) {
      const float k = 1.0f + 0.24f * std::sin(3.14159265f * static_cast<float>(step) / 20.0f);
      DrawFixture f(400, 300, eng::Color{18, 24, 38, 255});
      f.Rect(200, 150, 380, 280, eng::Color{27, 35, 56, 255});
      eng::DrawItem& tag = f.Rect(160.3f, 140.7f, 116.0f * k, 40.0f * k, eng::Color{52, 66, 102, 255}, 20.0f * k);
      tag.color2 = eng::Color{86, 104, 146, 255};
      tag.outlineWidth = 1.0f * k;
      f.Text(160.3f, 140.7f, "4725", 23.0f * k, eng::Color{255, 255, 255, 64}, eng::Align::Center, true);
      whole.repaint.Forget();
      const std::vector<std::uint32_t> want = whole.Show(f.list, 1.0f, 0.0f, 0.0f);
      const std::vector<std::uint32_t> got = partial.Show(f.list, 1.0f, 0.0f, 0.0f);
      std::size_t bad = 0;
      for (std::size_t p = 0; p < want.size(); ++p) bad += want[p] != got[p] ? 1 : 0;
      EXPECT_EQ(bad, 0u) << "step " << step << (keep == PartialRepaint::Keep::Auto ? "" : ", in a texture");
    }
  }
}

}  // namespace

namespace {

// A tag that swells by fractions of a pixel each frame, as a found label
// pops: over an opaque screen every pixel stays opaque, its rounded corners
// too, and the repaint in part is the whole paint.
TEST(PartialRepaintShapes, ARoundedBoxAtFractionalSizesStaysOpaqueAndWhole) {
  struct Case {
    const char* what;
    float x, y, w, h, radius, outline;
    bool overCard;
  };
  const std::vector<Case> cases = {
      {"tag on the screen", 150.37f, 120.61f, 250.0f, 80.0f, 40.0f, 3.0f, false},
      {"tag on a card", 150.37f, 120.61f, 250.0f, 80.0f, 40.0f, 3.0f, true},
      {"thin outline", 201.5f, 151.25f, 180.0f, 60.0f, 30.0f, 1.0f, false},
      {"no outline", 99.9f, 140.1f, 120.0f, 44.0f, 22.0f, 0.0f, false},
  };
  eng::Log log;
  log.SetEcho(false);
  for (const Case& c : cases)
    for (PartialRepaint::Keep keep : {PartialRepaint::Keep::Auto, PartialRepaint::Keep::InTexture}) {
      Screen partial(log, 420, 300, keep);
      Screen whole(log, 420, 300, keep);
      ASSERT_TRUE(partial.renderer && whole.renderer);
      for (int step = 0; step <= 24; ++step) {
        const float k = 1.0f + 0.15f * std::sin(3.14159265f * static_cast<float>(step) / 24.0f);
        DrawFixture f(420, 300, eng::Color{18, 24, 38, 255});
        if (c.overCard) f.Rect(210, 150, 400, 280, eng::Color{27, 35, 56, 255}, 24.0f);
        eng::DrawItem& tag = f.Rect(c.x, c.y, c.w * k, c.h * k, eng::Color{120, 120, 126, 255}, c.radius * k);
        tag.color2 = eng::Color{255, 196, 58, 255};
        tag.outlineWidth = c.outline * k;
        whole.repaint.Forget();
        const std::vector<std::uint32_t> want = whole.Show(f.list, 1.0f, 0.0f, 0.0f);
        const std::vector<std::uint32_t> got = partial.Show(f.list, 1.0f, 0.0f, 0.0f);
        std::size_t bad = 0;
        std::size_t clear = 0;
        std::size_t first = 0;
        for (std::size_t p = 0; p < want.size(); ++p) {
          if (want[p] >> 24 != 255u && clear++ == 0) first = p;
          bad += want[p] != got[p] ? 1 : 0;
        }
        const std::string name = std::string(c.what) + ", step " + std::to_string(step) +
                                 (keep == PartialRepaint::Keep::Auto ? "" : ", in a texture");
        EXPECT_EQ(clear, 0u) << name << ": first see-through pixel (" << first % 420 << ", " << first / 420
                             << "), alpha " << (want[first] >> 24);
        EXPECT_EQ(bad, 0u) << name;
      }
    }
}

}  // namespace

namespace {

// A small board drawn by hand: a card, a grid of outlined cells with their
// digits, a trail over them and what a case adds; `step` moves what the case
// moves. Every frame repainted in part must be the whole paint.
struct BoardCase {
  const char* name;
  int steps;
  std::function<void(DrawFixture&, int step)> build;
};
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

constexpr float kBoardW = 640, kBoardH = 520;

// Cell (i, j) centre, y up; 100 pixels apart with a pixel between cells
// (on whole pixels) as on the game's board, so that cells straddle the
// screen's tiles of 64 and 128 pixels.
eng::Vec2 CellAt(int i, int j) {
  return {70.5f + 100.0f * static_cast<float>(j), 450.5f - 100.0f * static_cast<float>(i)};
}

void Board(DrawFixture& f) {
  f.Rect(kBoardW / 2, kBoardH / 2, kBoardW - 20, kBoardH - 20, eng::Color{27, 35, 56, 255}, 24.0f);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 6; ++j) {
      const eng::Vec2 c = CellAt(i, j);
      eng::DrawItem& cell = f.Rect(c.x, c.y, 99.0f, 99.0f, eng::Color{52, 66, 102, 255}, 14.0f);
      cell.color2 = eng::Color{86, 104, 146, 255};
      cell.outlineWidth = 2.0f;
      f.Text(c.x, c.y, std::to_string((i * 6 + j) % 10), 40.0f);
    }
}

// A trail through cells, each segment with a wider translucent edge
// beneath it, as the game draws one.
void Trail(DrawFixture& f, const std::vector<eng::Vec2>& points) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    f.Line(points[k], points[k + 1], 40.0f, 40.0f, eng::Color{255, 196, 58, 90}, eng::Color{255, 196, 58, 90});
    f.Line(points[k], points[k + 1], 26.0f, 26.0f, eng::Color{255, 196, 58, 200}, eng::Color{255, 220, 90, 200});
  }
}

const std::vector<BoardCase> kBoardCases = {
    {"a banner over the board hidden and shown again (the last items of the list)", 4,
     [](DrawFixture& f, int step) {
       Board(f);
       if (step % 2 == 1) return;
       f.Rect(320, 260, 420, 120, eng::Color{10, 12, 20, 200}, 30.0f);
       f.Text(320, 260, "Well done", 44.0f, eng::Color{255, 255, 255, 255}, eng::Align::Center, true);
     }},
    {"a cell's outline colour changing, nothing else", 3,
     [](DrawFixture& f, int step) {
       Board(f);
       f.list.items[1 + 2 * 8].color2 = step == 1 ? eng::Color{255, 196, 58, 255} : eng::Color{86, 104, 146, 255};
     }},
    {"a tag that moves out of the area it was in, under a translucent sheet over both places", 3,
     [](DrawFixture& f, int step) {
       Board(f);
       const eng::Vec2 at = step == 1 ? CellAt(4, 5) : CellAt(0, 0);
       eng::DrawItem& tag = f.Rect(at.x + 20.0f, at.y - 30.0f, 70.0f, 30.0f, eng::Color{230, 80, 60, 255}, 15.0f);
       tag.color2 = eng::Color{255, 255, 255, 255};
       tag.outlineWidth = 1.5f;
       f.Rect(320, 260, 600, 480, eng::Color{255, 255, 255, 40}, 20.0f);
     }},
    {"a trail whose end steps back and on across tile edges", 6,
     [](DrawFixture& f, int step) {
       Board(f);
       std::vector<eng::Vec2> points = {CellAt(1, 0), CellAt(1, 1), CellAt(1, 2), CellAt(2, 2), CellAt(2, 3)};
       if (step % 2 == 1) points.pop_back();
       // A few pixels off the centres, so that ends fall on either side of
       // the tiles' edges from frame to frame.
       for (eng::Vec2& p : points) p.x += static_cast<float>(step % 3) * 3.3f;
       Trail(f, points);
     }},
    {"overlapping translucent boxes: the one beneath changing, the one above reaching far past it", 4,
     [](DrawFixture& f, int step) {
       Board(f);
       // Beneath: a marked cell's glow; over it a translucent band along
       // the row that reaches over cells far from the change; over that a
       // translucent ring on the marked cell.
       const eng::Vec2 c = CellAt(2, 1);
       f.Rect(c.x, c.y, 96, 96, eng::Color{80, 200, 120, static_cast<std::uint8_t>(60 + 50 * step)}, 18.0f);
       f.Rect(320, c.y, 600, 60, eng::Color{20, 30, 200, 110});
       eng::DrawItem& ring = f.Ellipse(c.x, c.y, 70, 70, eng::Color{255, 255, 255, 50});
       ring.color2 = eng::Color{255, 255, 255, 160};
       ring.outlineWidth = 4.0f;
     }},
    {"a translucent sheet over a card, a label beneath its far end, a tag changing over its near end", 3,
     [](DrawFixture& f, int step) {
       // Beneath the sheet's far end lies the label (no one colour), so a
       // whole paint blends the sheet; without the label the sheet would lie
       // on the card's one colour and be composited over it ahead of time.
       f.Rect(320, 260, 600, 480, eng::Color{27, 35, 56, 255}, 24.0f);
       f.Text(500, 260, "7", 30.0f, eng::Color{200, 200, 200, 255});
       f.Rect(320, 260, 440, 90, eng::Color{120, 140, 230, 77});
       f.Rect(150, 260, 40, 40, step == 1 ? eng::Color{255, 196, 58, 255} : eng::Color{230, 80, 60, 255}, 8.0f);
     }},
};

class PartialRepaintBoard : public testing::TestWithParam<BoardCase> {};

TEST_P(PartialRepaintBoard, EveryFrameIsTheWholePaint) {
  const BoardCase& c = GetParam();
  eng::Log log;
  log.SetEcho(false);
  for (PartialRepaint::Keep keep : {PartialRepaint::Keep::Auto, PartialRepaint::Keep::InTexture}) {
    const char* how = keep == PartialRepaint::Keep::Auto ? "straight on" : "in a texture";
    Screen partial(log, static_cast<int>(kBoardW), static_cast<int>(kBoardH), keep);
    Screen whole(log, static_cast<int>(kBoardW), static_cast<int>(kBoardH), keep);
    ASSERT_TRUE(partial.renderer && whole.renderer);
    for (int step = 0; step < c.steps; ++step) {
      DrawFixture f(kBoardW, kBoardH, eng::Color{18, 24, 38, 255});
      c.build(f, step);
      whole.repaint.Forget();
      const std::vector<std::uint32_t> want = whole.Show(f.list, 1.0f, 0.0f, 0.0f);
      const std::vector<std::uint32_t> got = partial.Show(f.list, 1.0f, 0.0f, 0.0f);
      if (step > 0) {
        EXPECT_FALSE(partial.repaint.lastFull()) << how << ", step " << step << ": painted in full";
      }
      std::size_t bad = 0;
      std::size_t first = 0;
      for (std::size_t p = 0; p < want.size(); ++p)
        if (want[p] != got[p] && bad++ == 0) first = p;
      const auto w = static_cast<std::size_t>(kBoardW);
      EXPECT_EQ(bad, 0u) << how << ", step " << step << ": first wrong pixel at (" << first % w << ", " << first / w
                         << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Painter, PartialRepaintBoard, testing::ValuesIn(kBoardCases),
                         [](const testing::TestParamInfo<BoardCase>& i) { return "case" + std::to_string(i.index); });

}  // namespace
