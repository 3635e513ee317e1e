// level_validate: proves the level files playable with the game's own build.
// Every level is built N times (default 1000) with different seeds; a level
// passes when no build gives up ("Too bad !!! data not full.") and at least
// 99.9 % of the builds place every target on the first pass. Prints a line
// per level and a summary, shows progress while it runs, and writes a CSV
// and a PNG of the curve on request. Exit status 0 when every level passes.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/lib/curve_plot.h"
#include "tools/lib/fork_pool.h"
#include "tools/lib/level_builds.h"
#include "tools/lib/level_curve.h"

namespace {

using levelpack::LevelStats;

void Usage(FILE* to) {
  std::fprintf(to,
               "usage: level_validate [--assets DIR] [--builds N] [--levels FIRST-LAST] [--seed N] [--jobs N]\n"
               "                      [--csv FILE] [--png FILE] [--quiet]\n"
               "  --assets DIR         root of the level files, DIR/Data/lst_N.txt (default: the shipped assets)\n"
               "  --builds N           builds per level (default 1000)\n"
               "  --levels FIRST-LAST  file indices to check, 0-based (default 0-1000)\n"
               "  --seed N             seeds of the builds (default 1)\n"
               "  --jobs N             worker processes (default: one per core)\n"
               "  --csv FILE           one row per level\n"
               "  --png FILE           the curve: targets, digits and first-pass rate per level\n"
               "  --quiet              no per-level lines and no progress\n");
}

// A leading '-' is refused first because strtoull would accept it and wrap the value to a huge
// one. errno is cleared because strtoull sets it on overflow but does not reset it on success, and
// the test of *end turns down trailing text such as "12x".
bool ParseNumber(const char* s, unsigned long long& out) {
  if (!s || !*s || s[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(s, &end, 10);
  return errno == 0 && *end == '\0';
}

// Splits at the first dash: "20-29" gives 20 and 29, and a lone "250" gives 250 twice. "5-" and
// "-5" fail because one half is empty. The caller's first and last are written once both numbers
// have passed, so a refused range leaves them as they were.
bool ParseRange(const char* s, int& first, int& last) {
  if (!s) return false;
  const std::string a = s;
  const std::size_t dash = a.find('-');
  unsigned long long f = 0;
  unsigned long long l = 0;
  if (dash == std::string::npos) {
    if (!ParseNumber(a.c_str(), f)) return false;
    l = f;
  } else if (!ParseNumber(a.substr(0, dash).c_str(), f) || !ParseNumber(a.substr(dash + 1).c_str(), l)) {
    return false;
  }
  // Compared while still unsigned long long, so a huge number is refused here and cannot wrap in
  // the casts below.
  if (f > l || l >= static_cast<unsigned long long>(levelpack::kLevelCount)) return false;
  first = static_cast<int>(f);
  last = static_cast<int>(l);
  return true;
}

// The order of the tests picks the reason shown when several hold: a problem that left no builds
// at all, then builds that gave up, then bad builds. What is left after those is reported as a
// first-pass rate that is too low.
std::string Verdict(const LevelStats& s) {
  if (s.Accepted()) return "ok";
  if (!s.problem.empty() && s.builds == 0) return "REJECTED: " + s.problem;
  if (s.gaveUp) return "REJECTED: " + std::to_string(s.gaveUp) + " build(s) gave up";
  if (s.badBuilds) return "REJECTED: " + s.problem;
  return "REJECTED: first pass below 99.9 %";
}

std::string Duration(double seconds) {
  char buf[32];
  // The rounded value picks the format, so "60.0s" cannot appear: 59.6 rounds to 60 and prints
  // "1m00s", while 59.4 stays "59.4s".
  const int s = static_cast<int>(seconds + 0.5);
  if (s >= 60)
    std::snprintf(buf, sizeof buf, "%dm%02ds", s / 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%.1fs", seconds);
  return buf;
}

bool WriteCsv(const std::string& path, const std::vector<LevelStats>& all) {
  std::ofstream out(path, std::ios::trunc);
  out << "level,file,targets,digits,longest,builds,first_pass,first_pass_rate,gave_up,bad_builds,mean_retries,"
         "worst_retries,mean_build_ms,worst_build_ms,accepted,problem\n";
  for (const LevelStats& s : all) {
    // The problem text goes into a quoted field, so its commas do no harm, but a double quote
    // inside would end the field early and becomes a single one.
    std::string problem = s.problem;
    std::replace(problem.begin(), problem.end(), '"', '\'');
    char buf[512];
    std::snprintf(buf, sizeof buf, "%d,%s,%d,%d,%d,%d,%d,%.6f,%d,%d,%.6f,%d,%.4f,%.4f,%d,\"%s\"\n", s.level + 1,
                  levelpack::LevelFileName(s.level).c_str(), s.targets, s.digits, s.longest, s.builds, s.firstPass,
                  s.FirstPassRate(), s.gaveUp, s.badBuilds, s.MeanRetries(), s.worstRetries, s.MeanBuildMs(),
                  s.worstBuildSeconds * 1000.0, s.Accepted() ? 1 : 0, problem.c_str());
    out << buf;
  }
  // Closing flushes the last buffered rows, so a full disk may show up only now; the state is read
  // after it. A file that could not be opened fails the same test, since its stream stays in the
  // failed state.
  out.close();
  return static_cast<bool>(out);
}

// The settings of one run. first and last are 0-based file indices and both are included, while
// messages and tables print the level as index + 1.
struct Options {
  std::string assetsDir = NUMTRAIL_ASSETS_DIR;
  int builds = 1000;
  int first = 0;
  int last = levelpack::kLevelCount - 1;
  unsigned long long seed = 1;
  // hardware_concurrency may return 0 when the count is unknown; the run still needs one worker.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string csvPath;
  std::string pngPath;
  bool quiet = false;
};

// Fills `o` from the command line; the exit status when the run ends here
// (help, or a bad argument), else -1.
int ParseArguments(int argc, char** argv, Options& o) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    // Null at the last argument. An option that needs a value then matches no branch and ends up
    // as a bad argument, as does one whose value is malformed or out of range.
    const char* next = k + 1 < argc ? argv[k + 1] : nullptr;
    unsigned long long v = 0;
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--assets" && next) {
      o.assetsDir = argv[++k];
    } else if (a == "--builds" && ParseNumber(next, v) && v >= 1 && v <= 10000000) {
      o.builds = static_cast<int>(v);
      ++k;
    } else if (a == "--levels" && ParseRange(next, o.first, o.last)) {
      ++k;
    } else if (a == "--seed" && ParseNumber(next, o.seed)) {
      ++k;
    } else if (a == "--jobs" && ParseNumber(next, v) && v >= 1 && v <= 1024) {
      o.jobs = static_cast<int>(v);
      ++k;
    } else if (a == "--csv" && next) {
      o.csvPath = argv[++k];
    } else if (a == "--png" && next) {
      o.pngPath = argv[++k];
    } else {
      std::fprintf(stderr, "level_validate: bad argument: %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }
  return -1;
}

// What the run says on stderr while it goes: a rejected level at once, and
// the count done, on one rewritten line on a terminal, else at every tenth.
class ProgressReport {
 public:
  // tty_ is false for a quiet run even on a terminal, so testing tty_ alone is enough for the
  // rewritten line. The clock starts with the object, so it is made just before the builds begin.
  ProgressReport(int count, bool quiet) : count_(count), quiet_(quiet), tty_(!quiet && ::isatty(STDERR_FILENO)) {}

  // Called once per finished level, in the order results arrive, which need not be level order.
  void Took(const LevelStats& s) {
    ++done_;
    if (!s.Accepted()) ++rejected_;
    if (!s.Accepted() && !quiet_) {
      // Said at once: a long run need not be waited out to learn of it.
      if (tty_) std::fprintf(stderr, "\r\033[K");
      std::fprintf(stderr, "level %d (%s): %s\n", s.level + 1, levelpack::LevelFileName(s.level).c_str(),
                   Verdict(s).c_str());
    }
    // True when this level moves the count into a new tenth. With 1001 levels, 100 gives 1000 /
    // 1001 = 0 and 101 gives 1010 / 1001 = 1, so the first line comes at 101. The last level is
    // reported too, and with ten levels or fewer each one is.
    const bool tenth = done_ * 10 / count_ != (done_ - 1) * 10 / count_;
    if (tty_ || (!quiet_ && tenth)) {
      const double el = Elapsed();
      // Assumes the remaining levels go at the average pace so far: 200 of 1001 done in 10 s
      // leaves 10 * 801 / 200, about 40 s.
      const double eta = done_ ? el * (count_ - done_) / done_ : 0.0;
      std::fprintf(stderr, "%s[%4d/%d] %3d%%  %s elapsed, about %s left, %d rejected%s", tty_ ? "\r\033[K" : "", done_,
                   count_, done_ * 100 / count_, Duration(el).c_str(), Duration(eta).c_str(), rejected_,
                   tty_ ? "" : "\n");
      std::fflush(stderr);
    }
  }
  // Clears the rewritten line.
  void End() const {
    if (tty_) std::fprintf(stderr, "\r\033[K");
  }
  // The steady clock is not moved by changes to the system time, so durations cannot jump.
  double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  int rejected() const { return rejected_; }

 private:
  const int count_;
  const bool quiet_;
  const bool tty_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int done_ = 0;
  int rejected_ = 0;
};

// Builds every chosen level on the worker processes into `all` (one entry
// per level, from o.first). False, with the reason in *error, when a worker
// dies or its result cannot be read.
bool ValidateLevels(const Options& o, const std::string& fileRoot, ProgressReport& report, std::vector<LevelStats>& all,
                    std::string* error) {
  // Cleared by the result callback, which ForkMap runs in this process; a flag set inside a worker
  // would not be seen here.
  bool parsed = true;
  const int first = o.first;
  const bool ok = levelpack::ForkMap(
      static_cast<int>(all.size()), o.jobs,
      [&]() -> levelpack::Job {
        // Made inside the factory, so each worker process builds a runner of its own. The shared
        // pointer keeps it alive as long as the returned job and lets the job be copied, as
        // std::function requires.
        auto runner = std::make_shared<levelpack::BuildRunner>(o.assetsDir, fileRoot);
        return [runner, first, builds = o.builds, seed = o.seed](int k) {
          // Job numbers start at 0 whatever the range: with --levels 500-509, job 3 builds file
          // index 503. The stats go back as text because the worker's memory is not shared with
          // the parent.
          return levelpack::RunLevelBuilds(*runner, first + k, builds, seed).Serialize();
        };
      },
      [&](int k, const std::string& line) {
        LevelStats s;
        // The run carries on after an unreadable result, and the entry is marked with its level
        // and a reason. The failure is returned once the other results are in.
        if (!LevelStats::Parse(line, s)) {
          parsed = false;
          s.level = first + k;
          s.problem = "the worker's result cannot be read";
        }
        // Stored by job number, not appended, so the table and the reports stay in level order
        // however the workers finish.
        all[static_cast<std::size_t>(k)] = s;
        report.Took(s);
      },
      error);
  // Set only when ForkMap itself succeeded, so its own reason, such as a dead worker, is not
  // overwritten.
  if (ok && !parsed) *error = "a worker's result cannot be read";
  return ok && parsed;
}

// The column widths of the heading and the rows must agree: the rate takes 9 characters plus its
// percent sign to fill the 10 of "first-pass".
void PrintLevelTable(const std::vector<LevelStats>& all) {
  std::printf("%-6s %-14s %7s %6s %7s %10s %8s %6s %9s %9s  %s\n", "level", "file", "targets", "digits", "longest",
              "first-pass", "mean-re", "worst", "build-ms", "worst-ms", "verdict");
  for (const LevelStats& s : all)
    std::printf("%-6d %-14s %7d %6d %7d %9.2f%% %8.4f %6d %9.3f %9.3f  %s\n", s.level + 1,
                levelpack::LevelFileName(s.level).c_str(), s.targets, s.digits, s.longest, s.FirstPassRate() * 100.0,
                s.MeanRetries(), s.worstRetries, s.MeanBuildMs(), s.worstBuildSeconds * 1000.0, Verdict(s).c_str());
}

// The averages are taken over builds, not over levels, by dividing the summed totals by
// totalBuilds.
void PrintSummary(const Options& o, const std::vector<LevelStats>& all, int rejected, double wall) {
  const int count = static_cast<int>(all.size());
  // Wider than int because 1001 levels of 10000000 builds each come to about ten billion.
  long long totalBuilds = 0;
  long long totalFirst = 0;
  long long totalRetries = 0;
  int gaveUp = 0;
  double buildSeconds = 0.0;
  const LevelStats* lowest = nullptr;
  const LevelStats* worstRetries = nullptr;
  const LevelStats* slowest = nullptr;
  for (const LevelStats& s : all) {
    totalBuilds += s.builds;
    totalFirst += s.firstPass;
    totalRetries += s.retries;
    gaveUp += s.gaveUp;
    buildSeconds += s.buildSeconds;
    // The strict comparisons here and below keep the earliest level on a tie.
    if (!lowest || s.FirstPassRate() < lowest->FirstPassRate()) lowest = &s;
    if (!worstRetries || s.worstRetries > worstRetries->worstRetries) worstRetries = &s;
    if (!slowest || s.worstBuildSeconds > slowest->worstBuildSeconds) slowest = &s;
  }
  std::printf("\nlevels %d-%d (files lst_%d..lst_%d): %d checked, %d passed, %d rejected\n", o.first + 1, o.last + 1,
              o.first, o.last, count, count - rejected, rejected);
  std::printf("builds: %lld (%d per level, seed %llu), %d gave up\n", totalBuilds, o.builds, o.seed, gaveUp);
  // Guards the divisions below. Builds above zero also mean that the loop saw a level, so the
  // three pointers are set.
  if (totalBuilds > 0) {
    std::printf("first pass: %.4f%% of all builds; lowest level %d at %.2f%%\n",
                100.0 * static_cast<double>(totalFirst) / static_cast<double>(totalBuilds), lowest->level + 1,
                lowest->FirstPassRate() * 100.0);
    std::printf("retries: %.5f per build on average; worst %d (level %d)\n",
                static_cast<double>(totalRetries) / static_cast<double>(totalBuilds), worstRetries->worstRetries,
                worstRetries->level + 1);
    std::printf("build time: %.3f ms on average; slowest %.3f ms (level %d)\n",
                buildSeconds * 1000.0 / static_cast<double>(totalBuilds), slowest->worstBuildSeconds * 1000.0,
                slowest->level + 1);
  }
  // ForkMap starts no more workers than there are jobs, so the smaller number is the one that ran.
  std::printf("wall time: %s on %d worker process(es)\n", Duration(wall).c_str(), std::min(o.jobs, count));
  for (const LevelStats& s : all)
    if (!s.Accepted())
      std::printf("rejected: level %d (%s): %s\n", s.level + 1, levelpack::LevelFileName(s.level).c_str(),
                  Verdict(s).c_str());
}

// The CSV and the plot asked for; false when one cannot be written.
bool WriteReports(const Options& o, const std::string& fileRoot, const std::vector<LevelStats>& all) {
  // The two reports are independent: a CSV that fails is noted here and the plot is still tried.
  bool ok = true;
  if (!o.csvPath.empty()) {
    if (WriteCsv(o.csvPath, all))
      std::printf("csv: %s\n", o.csvPath.c_str());
    else {
      std::fprintf(stderr, "level_validate: cannot write %s\n", o.csvPath.c_str());
      ok = false;
    }
  }
  if (!o.pngPath.empty()) {
    std::vector<levelpack::CurvePoint> points;
    for (const LevelStats& s : all) points.push_back({s.targets, s.digits, s.longest, s.FirstPassRate()});
    std::string why;
    // The font comes from the shipped assets, even when --assets points the level files elsewhere.
    if (levelpack::WriteCurvePng(o.pngPath, points, o.builds, levelpack::kDigitBudget, levelpack::kMaxDigits,
                                 fileRoot + "/fonts/Roboto-Regular.ttf", &why))
      std::printf("plot: %s\n", o.pngPath.c_str());
    else {
      std::fprintf(stderr, "level_validate: cannot draw %s: %s\n", o.pngPath.c_str(), why.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const int status = ParseArguments(argc, argv, o); status >= 0) return status;

  const std::string fileRoot = NUMTRAIL_ASSETS_DIR;
  // Both ends of the range count, hence the + 1. The size is also the number of jobs, and the
  // entries must exist before the run because results are stored by index.
  std::vector<LevelStats> all(static_cast<std::size_t>(o.last - o.first + 1));
  ProgressReport report(static_cast<int>(all.size()), o.quiet);
  std::string error;
  const bool ok = ValidateLevels(o, fileRoot, report, all, &error);
  // Clears the progress line before anything else is printed, including the error below.
  report.End();
  const double wall = report.Elapsed();
  if (!ok) {
    std::fprintf(stderr, "level_validate: %s\n", error.c_str());
    return 1;
  }

  // A quiet run drops the table but still prints the summary and writes the reports asked for.
  if (!o.quiet) PrintLevelTable(all);
  PrintSummary(o, all, report.rejected(), wall);
  const bool written = WriteReports(o, fileRoot, all);
  // A rejected level and a report that could not be written both give status 1.
  return report.rejected() || !written ? 1 : 0;
}
