// The cost of one frame while a finger traces: a pointer move onto the next
// cell, the frame (entry handler, JustTouchOn, redraw of the group, the
// per-frame step) and, in the second case, building the draw list too.
// Every allocation in the timed loop is counted; tracing should make none.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "bench/alloc_counter.h"
#include "board/game_scene.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "frontend/posix/local_platform.h"

namespace {

// A built game scene on a level file of our own.
struct Game {
  std::string root = (std::filesystem::temp_directory_path() / "numtrail-bench-tracing").string();
  std::unique_ptr<eng::LocalPlatform> services;
  std::unique_ptr<eng::World> world;
  GameScene* gs = nullptr;

  Game() {
    std::filesystem::create_directories(root + "/Data");
    std::ofstream(root + "/Data/lst_0.txt") << "12345,678,90,4321\n";
    services = std::make_unique<eng::LocalPlatform>(root, NUMTRAIL_ASSETS_DIR, 7);
    world = std::make_unique<eng::World>(services->platform(), eng::ScreenInfo{1080, 2340, 420.0f});
    RegisterScenes(*world);
    world->LoadSceneNow(kGameScene);
    for (int k = 0; k < 120 && !(GameScene::Inst && GameScene::Inst->built); ++k) world->Frame(1.0 / 60.0);
    gs = GameScene::Inst;
  }
  ~Game() {
    world.reset();
    std::filesystem::remove_all(root);
  }

  eng::Vec2 CellPt(Coord c) const { return world->camera().WorldToScreen(gs->cellPositions(c.i, c.j)); }
  void Push(eng::PointerEvent::Type t, Coord c) { world->PushPointer({t, CellPt(c)}); }
};

// Out along a 16-cell snake and back again, so that every frame both grows
// and cuts the path and redraws up to 15 segments.
std::vector<Coord> Route() {
  std::vector<Coord> snake;
  for (int k = 0; k < 16; ++k) {
    const int i = 3 + k / 8;
    snake.emplace_back(i, i % 2 == 1 ? k % 8 : 7 - k % 8);
  }
  std::vector<Coord> route = snake;
  for (int k = 14; k >= 1; --k) route.push_back(snake[static_cast<std::size_t>(k)]);
  return route;
}

// One timed frame, out of line so that an instruction count can take just
// these: valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'.
[[gnu::noinline]] void MeasuredFrame(Game& g, Coord c) {
  g.Push(eng::PointerEvent::Type::Move, c);
  g.world->Frame(1.0 / 60.0);
}

void RunTracing(benchmark::State& state, bool drawList) {
  Game g;
  if (!g.gs || !g.gs->built) {
    state.SkipWithError("board did not build");
    return;
  }
  const std::vector<Coord> route = Route();
  eng::DrawList list;
  g.Push(eng::PointerEvent::Type::Down, route[0]);
  g.world->Frame(1.0 / 60.0);
  // One lap untimed, so that every buffer has reached its size.
  for (std::size_t k = 1; k < route.size(); ++k) {
    g.Push(eng::PointerEvent::Type::Move, route[k]);
    g.world->Frame(1.0 / 60.0);
    if (drawList) g.world->BuildDrawList(list);
  }
  g.Push(eng::PointerEvent::Type::Move, route[0]);
  g.world->Frame(1.0 / 60.0);

  std::size_t k = 1;
  long long frames = 0;
  std::size_t longest = 0;
  const long long before = g_news.load();
  for (auto _ : state) {
    MeasuredFrame(g, route[k]);
    if (drawList) g.world->BuildDrawList(list);
    longest = std::max(longest, g.gs->touchPath.size());
    k = (k + 1) % route.size();
    ++frames;
  }
  const long long news = g_news.load() - before;
  state.counters["allocs"] = static_cast<double>(news);
  state.counters["allocs/frame"] = frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
  state.counters["longestPath"] = static_cast<double>(longest);
  if (!g.gs->mouseDown) state.SkipWithError("the trace was lost");
}

// The game's own share of a tracing frame: the entry reaching JustTouchOn
// (path rule, spelled digits, sliding text, redraw of the group) and the
// per-frame step, without the engine's pointer routing.
void BM_JustTouchOn(benchmark::State& state) {
  Game g;
  if (!g.gs || !g.gs->built) {
    state.SkipWithError("board did not build");
    return;
  }
  const std::vector<Coord> route = Route();
  std::vector<const std::string*> names;
  for (const Coord& c : route) names.push_back(&g.gs->cellObjs(c.i, c.j).inst->name());
  g.Push(eng::PointerEvent::Type::Down, route[0]);
  g.world->Frame(1.0 / 60.0);
  for (std::size_t k = 1; k < route.size(); ++k) g.gs->JustTouchOn(*names[k]);
  g.gs->JustTouchOn(*names[0]);

  std::size_t k = 1;
  long long calls = 0;
  const long long before = g_news.load();
  for (auto _ : state) {
    g.gs->JustTouchOn(*names[k]);
    g.gs->Update();
    k = (k + 1) % route.size();
    ++calls;
  }
  const long long news = g_news.load() - before;
  state.counters["allocs"] = static_cast<double>(news);
  state.counters["allocs/frame"] = calls ? static_cast<double>(news) / static_cast<double>(calls) : 0.0;
}

void BM_TracingFrame(benchmark::State& state) { RunTracing(state, false); }
void BM_TracingFrameWithDrawList(benchmark::State& state) { RunTracing(state, true); }

}  // namespace

BENCHMARK(BM_JustTouchOn);
BENCHMARK(BM_TracingFrame);
BENCHMARK(BM_TracingFrameWithDrawList);

BENCHMARK_MAIN();
