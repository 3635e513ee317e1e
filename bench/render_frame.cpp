// One whole frame of the game drawn by the software renderer at the default
// device screen (1080 x 2340): the draw list built from the world, then
// painted into a memory picture. Scenes: the title, the board at rest, the
// board with a 16-cell path being traced, and the board under a panel.
// Text textures are warm (the renderer caches rasterised strings), as in
// every frame but the first.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "board/common_rq.h"
#include "board/game_scene.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "frontend/posix/read_file.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/partial_repaint.h"
#include "ui/game_face.h"

namespace {

enum class View { Title, Board, Tracing, Panel };

struct Scene {
  eng::Log log;
  eng::SettingsStore store{log};
  eng::Random random{11};
  eng::Audio audio;
  eng::UrlOpener url;
  eng::PosixFileReader files;
  eng::Assets assets{NUMTRAIL_ASSETS_DIR};
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::sdl::Offscreen> offscreen;

  explicit Scene(View v, int w, int h, float dpi) {
    log.SetEcho(false);
    assets.SetReader(&files);
    eng::Platform p{&log, &store, &random, &audio, &url, &assets};
    world = std::make_unique<eng::World>(p, eng::ScreenInfo{w, h, dpi});
    RegisterScenes(*world);
    offscreen = std::make_unique<eng::sdl::Offscreen>(log, assets.FilePath("fonts/Roboto-Regular.ttf"),
                                                      assets.FilePath("fonts/Roboto-Bold.ttf"));
    if (v == View::Title) {
      world->LoadSceneNow(kTitleScene);
      Frames(2);
      return;
    }
    world->LoadSceneNow(kGameScene);
    for (int k = 0; k < 120 && !(GameScene::Inst && GameScene::Inst->built); ++k) Frames(1);
    if (v == View::Tracing) {
      // A snake through rows 3 and 4, held: 16 cells, 15 segments.
      GameScene* g = GameScene::Inst;
      for (int k = 0; k < 16; ++k) {
        const int i = 3 + k / 8;
        const int j = i % 2 == 1 ? k % 8 : 7 - k % 8;
        const eng::Vec2 pt = world->camera().WorldToScreen(g->cellPositions(i, j));
        world->PushPointer({k == 0 ? eng::PointerEvent::Type::Down : eng::PointerEvent::Type::Move, pt});
        Frames(1);
      }
    } else if (v == View::Panel) {
      if (eng::Object* b = world->FindActiveButton("btnSetting")) {
        const eng::Vec2 pt = world->UiScreenPosition(b);
        world->PushPointer({eng::PointerEvent::Type::Down, pt});
        Frames(1);
        world->PushPointer({eng::PointerEvent::Type::Up, pt});
        Frames(12);
      }
    }
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world->Frame(1.0 / 60.0);
  }
  bool Ready(View v) const {
    if (v == View::Title) return true;
    if (!GameScene::Inst || !GameScene::Inst->built) return false;
    if (v == View::Tracing) return GameScene::Inst->touchPath.size() == 16;
    if (v == View::Panel) return GameFace::Inst && GameFace::Inst->canvasSetting->activeInHierarchy();
    return true;
  }
};

// Whether a benchmark can go on with its scene; otherwise the run says why
// and is skipped.
bool Ready(benchmark::State& state, const Scene& s, View v) {
  if (s.Ready(v)) return true;
  state.SkipWithError("the scene did not come up");
  return false;
}

void RenderFrame(benchmark::State& state, View v, int w, int h, float dpi) {
  Scene s(v, w, h, dpi);
  if (!Ready(state, s, v)) return;
  eng::DrawList list;
  eng::sdl::Image image;
  std::string error;
  // One frame untimed: text rasterised, buffers at size.
  s.world->BuildDrawList(list);
  if (!s.offscreen->Draw(list, image, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    s.world->BuildDrawList(list);
    s.offscreen->Draw(list, image, error);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A software renderer drawing into a surface of its own, both freed on leaving.
struct SoftwareTarget {
  SoftwareTarget(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// Whether a benchmark can go on with the target it made; otherwise the run
// says why and is skipped.
bool Usable(benchmark::State& state, const SoftwareTarget& target) {
  if (target.renderer) return true;
  state.SkipWithError("no software renderer");
  return false;
}

// One timed frame, out of line so that an instruction count can take just
// these: valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'.
template <class Step>
[[gnu::noinline]] void MeasuredFrame(Step& step) {
  step();
}

// Painting only, as a window's frame does: the list onto a software renderer,
// without reading the picture back.
void PaintOnly(benchmark::State& state, View v, int w = 1080, int h = 2340, float dpi = 420.0f) {
  Scene s(v, w, h, dpi);
  if (!Ready(state, s, v)) return;
  SoftwareTarget target(w, h);
  if (!Usable(state, target)) return;
  SDL_Renderer* renderer = target.renderer;
  SDL_Surface* surface = target.surface;
  {
    eng::sdl::Painter painter(s.log);
    painter.LoadFonts(s.assets.FilePath("fonts/Roboto-Regular.ttf"), s.assets.FilePath("fonts/Roboto-Bold.ttf"));
    eng::DrawList list;
    s.world->BuildDrawList(list);
    eng::sdl::PaintFrame(renderer, painter, list, 1.0f, 0.0f, 0.0f, list.clear, surface);
    auto paint = [&] {
      s.world->BuildDrawList(list);
      eng::sdl::PaintFrame(renderer, painter, list, 1.0f, 0.0f, 0.0f, list.clear, surface);
      SDL_RenderPresent(renderer);
    };
    for (auto _ : state) {
      MeasuredFrame(paint);
      benchmark::DoNotOptimize(surface->pixels);
    }
    painter.ReleaseTextures();
  }
}

// A tracing frame as the window paints it: the held 16-cell trace steps
// back a cell and on again, frame after frame, and only what changed is
// repainted: straight onto the software renderer's output, or into a kept
// texture copied onto the output (as with GL).
void PartialTrace(benchmark::State& state, eng::sdl::PartialRepaint::Keep keep) {
  Scene s(View::Tracing, 1080, 2340, 420);
  if (!Ready(state, s, View::Tracing)) return;
  SoftwareTarget target(1080, 2340);
  if (!Usable(state, target)) return;
  SDL_Renderer* renderer = target.renderer;
  SDL_Surface* surface = target.surface;
  GameScene* g = GameScene::Inst;
  // The last two cells of the snake (row 4, right to left).
  const eng::Vec2 last = s.world->camera().WorldToScreen(g->cellPositions(4, 0));
  const eng::Vec2 before = s.world->camera().WorldToScreen(g->cellPositions(4, 1));
  std::uint64_t partial = 0;
  std::uint64_t frames = 0;
  {
    eng::sdl::Painter painter(s.log);
    painter.LoadFonts(s.assets.FilePath("fonts/Roboto-Regular.ttf"), s.assets.FilePath("fonts/Roboto-Bold.ttf"));
    eng::sdl::PartialRepaint repaint(keep);
    eng::DrawList list;
    bool back = true;
    auto step = [&] {
      s.world->PushPointer({eng::PointerEvent::Type::Move, back ? before : last});
      back = !back;
      s.Frames(1);
      s.world->BuildDrawList(list);
      repaint.Paint(renderer, painter, list, 1.0f, 0.0f, 0.0f, list.clear);
      SDL_RenderPresent(renderer);
    };
    // Both states once untimed: their shapes and texts cached.
    for (int k = 0; k < 4; ++k) step();
    for (auto _ : state) {
      MeasuredFrame(step);
      ++frames;
      if (!repaint.lastFull()) ++partial;
      benchmark::DoNotOptimize(surface->pixels);
    }
    repaint.ReleaseTexture();
    painter.ReleaseTextures();
  }
  state.counters["partial"] = frames ? static_cast<double>(partial) / static_cast<double>(frames) : 0.0;
}

// The first frame a painter paints: every shape rasterised and every string
// rendered, as after a scene change, a new window size or a device reset.
void ColdPaint(benchmark::State& state, View v, int w = 1080, int h = 2340, float dpi = 420.0f) {
  Scene s(v, w, h, dpi);
  if (!Ready(state, s, v)) return;
  SoftwareTarget target(w, h);
  if (!Usable(state, target)) return;
  SDL_Renderer* renderer = target.renderer;
  SDL_Surface* surface = target.surface;
  eng::DrawList list;
  s.world->BuildDrawList(list);
  for (auto _ : state) {
    state.PauseTiming();
    auto painter = std::make_unique<eng::sdl::Painter>(s.log);
    painter->LoadFonts(s.assets.FilePath("fonts/Roboto-Regular.ttf"), s.assets.FilePath("fonts/Roboto-Bold.ttf"));
    state.ResumeTiming();
    auto paint = [&] {
      eng::sdl::PaintFrame(renderer, *painter, list, 1.0f, 0.0f, 0.0f, list.clear, surface);
      SDL_RenderPresent(renderer);
    };
    MeasuredFrame(paint);
    benchmark::DoNotOptimize(surface->pixels);
    state.PauseTiming();
    painter->ReleaseTextures();
    painter.reset();
    state.ResumeTiming();
  }
}

// The first paint after a resize or a renderer reset in a running window:
// the window keeps its painter (fonts and faces open) and drops only the
// textures, so every shape and string of the frame is made again.
void ResetPaint(benchmark::State& state, View v, int w, int h, float dpi) {
  Scene s(v, w, h, dpi);
  if (!Ready(state, s, v)) return;
  SoftwareTarget target(w, h);
  if (!Usable(state, target)) return;
  eng::DrawList list;
  s.world->BuildDrawList(list);
  eng::sdl::Painter painter(s.log);
  painter.LoadFonts(s.assets.FilePath("fonts/Roboto-Regular.ttf"), s.assets.FilePath("fonts/Roboto-Bold.ttf"));
  auto paint = [&] {
    eng::sdl::PaintFrame(target.renderer, painter, list, 1.0f, 0.0f, 0.0f, list.clear, target.surface);
    SDL_RenderPresent(target.renderer);
  };
  paint();
  for (auto _ : state) {
    state.PauseTiming();
    painter.ReleaseTextures();
    state.ResumeTiming();
    MeasuredFrame(paint);
    benchmark::DoNotOptimize(target.surface->pixels);
  }
  painter.ReleaseTextures();
}

// The first frame after a scene change in a running window: the painter has
// painted the scene before (its caches hold that scene's shapes and strings),
// and now paints the new one. From the title to the first board, from one
// level's board to the next level's, and a panel opening over the board.
enum class Change { TitleToBoard, NextLevel, PanelOpens };

// A draw list kept past its scene. A list's texts point into the scene's
// components, which go with the scene: the kept copy owns them.
struct KeptList {
  explicit KeptList(const eng::DrawList& from) : list(from) {
    for (eng::DrawItem& d : list.items)
      if (!d.text.empty()) d.text = texts.emplace_back(d.text);
  }
  KeptList(KeptList&&) = default;  // a moved deque keeps its strings where they are
  KeptList(const KeptList&) = delete;
  KeptList& operator=(const KeptList&) = delete;
  eng::DrawList list;
  std::deque<std::string> texts;
};

KeptList Kept(eng::World& world) {
  eng::DrawList list;
  world.BuildDrawList(list);
  return KeptList(list);
}

KeptList BoardList(Scene& s, int level) {
  s.store.SetInt(CommonRQ::KEY_CURR_LEVEL, level);
  s.world->LoadSceneNow(kGameScene);
  for (int k = 0; k < 120 && !(GameScene::Inst && GameScene::Inst->built); ++k) s.Frames(1);
  return Kept(*s.world);
}

void SceneChangePaint(benchmark::State& state, Change change, int w = 1080, int h = 2340, float dpi = 420.0f) {
  // Pairs of lists (before, after) over several levels, so that the strings
  // of the new scene are new to the painter, as in play.
  constexpr int kLevels = 24;
  std::vector<std::pair<KeptList, KeptList>> pairs;
  {
    Scene title(View::Title, w, h, dpi);
    const KeptList titleList = Kept(*title.world);
    for (int level = 0; level < kLevels; ++level) {
      KeptList board = BoardList(title, level * 37);
      if (change == Change::TitleToBoard) {
        pairs.emplace_back(KeptList(titleList.list), std::move(board));
      } else if (change == Change::NextLevel) {
        KeptList next = BoardList(title, level * 37 + 1);
        pairs.emplace_back(std::move(board), std::move(next));
      } else {
        Scene& s = title;
        eng::Object* b = s.world->FindActiveButton("btnSetting");
        if (!b) break;
        const eng::Vec2 pt = s.world->UiScreenPosition(b);
        s.world->PushPointer({eng::PointerEvent::Type::Down, pt});
        s.Frames(1);
        s.world->PushPointer({eng::PointerEvent::Type::Up, pt});
        s.Frames(12);
        pairs.emplace_back(std::move(board), Kept(*s.world));
      }
    }
  }
  if (pairs.size() != kLevels) {
    state.SkipWithError("the scenes did not come up");
    return;
  }
  SoftwareTarget target(w, h);
  if (!Usable(state, target)) return;
  eng::Log log;
  log.SetEcho(false);
  const eng::Assets assets{NUMTRAIL_ASSETS_DIR};
  std::size_t k = 0;
  for (auto _ : state) {
    const eng::DrawList& before = pairs[k % pairs.size()].first.list;
    const eng::DrawList& after = pairs[k % pairs.size()].second.list;
    ++k;
    state.PauseTiming();
    auto painter = std::make_unique<eng::sdl::Painter>(log);
    painter->LoadFonts(assets.FilePath("fonts/Roboto-Regular.ttf"), assets.FilePath("fonts/Roboto-Bold.ttf"));
    eng::sdl::PaintFrame(target.renderer, *painter, before, 1.0f, 0.0f, 0.0f, before.clear, target.surface);
    SDL_RenderPresent(target.renderer);
    state.ResumeTiming();
    auto paint = [&] {
      eng::sdl::PaintFrame(target.renderer, *painter, after, 1.0f, 0.0f, 0.0f, after.clear, target.surface);
      SDL_RenderPresent(target.renderer);
    };
    MeasuredFrame(paint);
    benchmark::DoNotOptimize(target.surface->pixels);
    state.PauseTiming();
    painter->ReleaseTextures();
    painter.reset();
    state.ResumeTiming();
  }
}

// The draw list alone: what the world costs before any pixel is painted.
void BuildList(benchmark::State& state, View v) {
  Scene s(v, 1080, 2340, 420);
  if (!Ready(state, s, v)) return;
  eng::DrawList list;
  s.world->BuildDrawList(list);
  for (auto _ : state) {
    s.world->BuildDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}

// The floor a frame is measured against: writing and copying every pixel of
// a 1080 x 2340 frame once, in the same run as the frames above.
constexpr std::size_t kFrameBytes = std::size_t{1080} * 2340 * 4;

void FrameMemset(benchmark::State& state) {
  std::vector<unsigned char> frame(kFrameBytes);
  for (auto _ : state) {
    std::memset(frame.data(), 0x20, frame.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

void FrameMemcpy(benchmark::State& state) {
  std::vector<unsigned char> from(kFrameBytes, 0x20), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(FrameMemset)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, title_1080x2340, View::Title, 1080, 2340, 420.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, board_1080x2340, View::Board, 1080, 2340, 420.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, tracing_1080x2340, View::Tracing, 1080, 2340, 420.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, panel_1080x2340, View::Panel, 1080, 2340, 420.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, board_1440x3200, View::Board, 1440, 3200, 560.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintOnly, board_1080x2340, View::Board)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintOnly, tracing_1080x2340, View::Tracing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintOnly, panel_1080x2340, View::Panel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PartialTrace, tracing_1080x2340, eng::sdl::PartialRepaint::Keep::Auto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PartialTrace, in_texture_1080x2340, eng::sdl::PartialRepaint::Keep::InTexture)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdPaint, board_1080x2340, View::Board)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdPaint, panel_1080x2340, View::Panel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneChangePaint, title_to_board_1080x2340, Change::TitleToBoard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneChangePaint, next_level_1080x2340, Change::NextLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneChangePaint, panel_opens_1080x2340, Change::PanelOpens)->Unit(benchmark::kMillisecond);
// A tablet-sized screen of four times the pixels: what grows with the screen.
BENCHMARK_CAPTURE(ColdPaint, board_2160x3840, View::Board, 2160, 3840, 640.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneChangePaint, title_to_board_2160x3840, Change::TitleToBoard, 2160, 3840, 640.0f)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintOnly, board_2160x3840, View::Board, 2160, 3840, 640.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ResetPaint, board_1080x2340, View::Board, 1080, 2340, 420.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ResetPaint, board_2160x3840, View::Board, 2160, 3840, 640.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildList, board, View::Board)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildList, tracing, View::Tracing)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
