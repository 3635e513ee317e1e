// Whole runs of the real binary, started fresh each time: how long a headless
// run takes from exec to its first frame (and to a built board), and how
// much memory a play session needs at its peak (the child's maximum resident
// set, from wait4). The binary is the numtrail next to this benchmark.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Binary() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "numtrail").string();
}

struct Outcome {
  bool ok = false;
  double seconds = 0;
  long maxRssKb = 0;
};

// Runs the binary with `args` (plus a fresh --data folder), output discarded.
Outcome RunOnce(const std::vector<std::string>& args) {
  Outcome o;
  char tmpl[] = "/tmp/numtrail-bench-run-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return o;
  std::vector<std::string> argv{Binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--data");
  argv.push_back(dir);
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  int status = 0;
  rusage use{};
  const bool waited = pid > 0 && wait4(pid, &status, 0, &use) == pid;
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  o.maxRssKb = use.ru_maxrss;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return o;
}

std::string ScriptFile(const std::string& name, const std::string& text) {
  const std::string path = (fs::temp_directory_path() / ("numtrail-bench-" + name + ".script")).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  if (!fs::exists(Binary())) {
    state.SkipWithError("numtrail is not built next to this benchmark");
    return;
  }
  long peak = 0;
  for (auto _ : state) {
    const Outcome o = RunOnce(args);
    if (!o.ok) {
      state.SkipWithError("the run failed");
      return;
    }
    state.SetIterationTime(o.seconds);
    peak = std::max(peak, o.maxRssKb);
  }
  state.counters["peakRSS_MiB"] = static_cast<double>(peak) / 1024.0;
}

// exec, services, title scene, one frame, exit.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  Measure(state, {"--headless", "--script", ScriptFile("first-frame", "frames 1\n")});
}

// The same, then the play button and the board build (0.2 s of game time,
// run as fast as the machine goes).
void BM_ColdStartToBuiltBoard(benchmark::State& state) {
  Measure(state, {"--headless", "--script", ScriptFile("built-board", "frames 1\nclick btnPlay\nwait 0.25\n")});
}

// A play session: the autoplayer through the levels of the pack (again from
// the first after the last), as a player would, and the most memory the run
// ever held: the same after 100 levels and after 10,000.
void BM_PlaySession(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  state.counters["levels"] = levels;
  Measure(state, {"--headless", "--seed", "1", "--autoplay", std::to_string(levels)});
}

}  // namespace

BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColdStartToBuiltBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlaySession)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1001)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
