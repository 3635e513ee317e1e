// The cost of laying out a level: one placement pass (PlaceTargets) on a
// cleared board, and the whole build step that runs 0.2 s after the game
// scene starts (level file, layout, placement with retries, 110 cell objects,
// line pools), warm and as it runs in play. All on the shipped levels. Allocations per placement pass are
// counted: the walks themselves should make none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/layouts.h"
#include "app/scenes.h"
#include "bench/alloc_counter.h"
#include "board/game_scene.h"
#include "common/common.h"
#include "engine/world.h"
#include "frontend/posix/local_platform.h"

namespace {

// A game scene of the shipped layout, without the HUD, on the shipped assets.
struct Scene {
  eng::LocalPlatform services{NUMTRAIL_ASSETS_DIR, NUMTRAIL_ASSETS_DIR, 11};
  std::unique_ptr<eng::World> world;
  GameScene* gs = nullptr;

  explicit Scene(int level) {
    world = std::make_unique<eng::World>(services.platform(), eng::ScreenInfo{1080, 2340, 420});
    services.store.SetInt(CommonRQ::KEY_CURR_LEVEL, level);
    gs = BuildBoardLayout(*world);
    world->FlushCreation();
  }
};

void BM_PlaceTargets(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Scene s(level);
  s.gs->RunBuild();
  const std::vector<std::string> strs = s.gs->ReadLevelList("Data/lst_" + std::to_string(level));
  long long passes = 0;
  long long failed = 0;
  const long long before = g_news.load();
  for (auto _ : state) {
    // A retry exactly as the build does it: empty targets, cleared letters.
    s.gs->targets.clear();
    s.gs->ClearLetters();
    s.gs->PlaceTargets(strs);
    failed += s.gs->targets.size() != strs.size() ? 1 : 0;
    ++passes;
    benchmark::DoNotOptimize(s.gs->targets.data());
  }
  const long long news = g_news.load() - before;
  state.counters["targets"] = static_cast<double>(strs.size());
  state.counters["failedPasses%"] = 100.0 * static_cast<double>(failed) / static_cast<double>(passes);
  state.counters["allocsPerPass"] = static_cast<double>(news) / static_cast<double>(passes);
}
BENCHMARK(BM_PlaceTargets)->DenseRange(0, 9)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RunBuild(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Scene>(level);
    state.ResumeTiming();
    s->gs->RunBuild();
    benchmark::DoNotOptimize(s->gs->cellObjs(0, 0).inst);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RunBuild)->DenseRange(0, 9)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same step when a board in progress is kept for the level: read, checked
// and put back instead of placed. The kept board has two reveals drawn.
void BM_RunRestore(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::string kept;
  {
    Scene s(level);
    s.gs->RunBuild();
    s.gs->BtnTest();
    s.gs->BtnTest();
    kept = s.gs->CaptureBoard().ToText();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Scene>(level);
    s->services.store.Commit(eng::SettingsStore::Change{}.SetText(Progress::KEY_KEPT_BOARD, kept));
    state.ResumeTiming();
    s->gs->RunBuild();
    benchmark::DoNotOptimize(s->gs->cellObjs(0, 0).inst);
    state.PauseTiming();
    if (s->gs->testIndex != 2) state.SkipWithError("the kept board was not put back");
    s.reset();
    state.ResumeTiming();
  }
  state.counters["keptBytes"] = static_cast<double>(kept.size());
}
BENCHMARK(BM_RunRestore)->DenseRange(0, 9)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// CPU time of this thread: a build preempted by another process on a busy
// machine would otherwise show as the worst one.
double ThreadMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The median, 99th percentile and worst of one time per level.
void ReportSpread(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["worst_us"] = micros.back();
}

// The build as the player meets it: the whole game (title, HUD, panels, ad
// stand-ins) on the shipped assets, the game scene loaded afresh for every
// level of the pack, and only the frame that runs the build timed. That
// frame comes right after a scene teardown, cold, unlike the loop above.
void BM_BuildInPlay(benchmark::State& state) {
  eng::LocalPlatform services{NUMTRAIL_ASSETS_DIR, NUMTRAIL_ASSETS_DIR, 11};
  eng::World world(services.platform(), eng::ScreenInfo{1080, 2340, 420});
  RegisterScenes(world);
  world.LoadSceneNow(kTitleScene);
  world.Frame(1.0 / 60.0);
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int level = 0; level < CommonRQ::MAX_LEVEL; ++level) {
      services.store.SetInt(CommonRQ::KEY_CURR_LEVEL, level);
      world.LoadScene(kGameScene);
      world.Frame(1.0 / 60.0);
      for (int k = 0; k < 60 && !(GameScene::Inst && GameScene::Inst->built); ++k) {
        const double t0 = ThreadMicros();
        world.Frame(1.0 / 60.0);
        const double t1 = ThreadMicros();
        if (GameScene::Inst && GameScene::Inst->built) micros.push_back(t1 - t0);
      }
      services.log.TakeLines();
    }
  }
  if (micros.size() != static_cast<std::size_t>(CommonRQ::MAX_LEVEL)) {
    state.SkipWithError("a level did not build");
    return;
  }
  ReportSpread(state, micros);
}
BENCHMARK(BM_BuildInPlay)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The restore as the player meets it: on every level of the pack, the board
// built, a target revealed and kept, the scene loaded again, and only the
// frame that puts the kept board back timed.
void BM_RestoreInPlay(benchmark::State& state) {
  eng::LocalPlatform services{NUMTRAIL_ASSETS_DIR, NUMTRAIL_ASSETS_DIR, 11};
  eng::World world(services.platform(), eng::ScreenInfo{1080, 2340, 420});
  RegisterScenes(world);
  world.LoadSceneNow(kTitleScene);
  world.Frame(1.0 / 60.0);
  std::vector<double> micros;
  auto buildFrame = [&world](double* took) {
    for (int k = 0; k < 60 && !(GameScene::Inst && GameScene::Inst->built); ++k) {
      const double t0 = ThreadMicros();
      world.Frame(1.0 / 60.0);
      const double t1 = ThreadMicros();
      if (took && GameScene::Inst && GameScene::Inst->built) *took = t1 - t0;
    }
  };
  for (auto _ : state) {
    micros.clear();
    for (int level = 0; level < CommonRQ::MAX_LEVEL; ++level) {
      services.store.SetInt(CommonRQ::KEY_CURR_LEVEL, level);
      world.LoadScene(kGameScene);
      world.Frame(1.0 / 60.0);
      buildFrame(nullptr);
      if (!GameScene::Inst) continue;
      GameScene::Inst->BtnTest();  // kept at once
      world.LoadScene(kGameScene);
      world.Frame(1.0 / 60.0);
      double took = 0.0;
      buildFrame(&took);
      if (GameScene::Inst && GameScene::Inst->testIndex == 1) micros.push_back(took);
      Progress::Restart();
      services.log.TakeLines();
    }
  }
  if (micros.size() != static_cast<std::size_t>(CommonRQ::MAX_LEVEL)) {
    state.SkipWithError("a kept board was not put back");
    return;
  }
  ReportSpread(state, micros);
}
BENCHMARK(BM_RestoreInPlay)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
