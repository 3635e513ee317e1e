// Cold start of a window, exec to exit: a bare SDL program that opens a
// window and a renderer and presents one cleared frame (bare_sdl_window),
// then the game showing its first frame (--frames 1), one after the other
// with the same renderer (SDL_RENDER_DRIVER as set). Needs a display (Xvfb
// will do).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Self() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).string();
}

// Seconds from fork to the child's exit, or a negative number on failure.
double Run(std::vector<std::string> argv) {
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    const double s = Run(argv);
    if (s < 0) {
      state.SkipWithError("the run failed");
      return;
    }
    state.SetIterationTime(s);
  }
}

std::string Sibling(const char* name) { return (fs::path(Self()).parent_path() / name).string(); }

void BM_BareWindowFirstFrame(benchmark::State& state) { Measure(state, {Sibling("bare_sdl_window")}); }

// A fresh save folder for the game's runs, removed afterwards.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/numtrail-bench-window-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) path = d;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

std::vector<std::string> GameArgs(const TempDir& dir) {
  return {Sibling("numtrail"), "--frames", "1", "--seed", "1", "--data", dir.path};
}

void BM_GameWindowFirstFrame(benchmark::State& state) {
  TempDir dir;
  if (dir.path.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Measure(state, GameArgs(dir));
}

// Both runs in turn, so a change in the machine's load falls on both: the
// time is the game's, "ratio" is the game's total over the bare program's.
void BM_GameOverBare(benchmark::State& state) {
  TempDir dir;
  if (dir.path.empty() || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) {
    state.SkipWithError("no temporary folder or no display");
    return;
  }
  double bare = 0, game = 0;
  for (auto _ : state) {
    const double b = Run({Sibling("bare_sdl_window")});
    const double g = Run(GameArgs(dir));
    if (b < 0 || g < 0) {
      state.SkipWithError("the run failed");
      return;
    }
    bare += b;
    game += g;
    state.SetIterationTime(g);
  }
  state.counters["ratio"] = bare > 0 ? game / bare : 0;
}

// Twenty starts each for a steady figure; one when the run only checks that
// every benchmark still works (./build.sh bench-once sets NUMTRAIL_BENCH_ONCE).
int Starts() { return std::getenv("NUMTRAIL_BENCH_ONCE") ? 1 : 20; }

}  // namespace

BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Starts());
BENCHMARK(BM_GameWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Starts());

BENCHMARK(BM_GameOverBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Starts());

BENCHMARK_MAIN();
