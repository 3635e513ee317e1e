// level_gen: writes the 1001 level files (Data/lst_0.txt .. lst_1000.txt).
// The same seed gives the same files, byte for byte. Each candidate level is
// built 20 to 100 times by the game itself and drawn again when one build
// needs a retry; run level_validate afterwards for the full check.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/lib/level_generate.h"

namespace {

void Usage(FILE* to) {
  std::fprintf(to,
               "usage: level_gen [--out DIR] [--seed N] [--jobs N] [--check-builds N] [--quiet]\n"
               "  --out DIR          where the lst_N.txt files go (default: the shipped assets' Data folder)\n"
               "  --seed N           the pack's seed (default %llu, the shipped pack)\n"
               "  --jobs N           worker processes (default: one per core)\n"
               "  --check-builds N   builds of each candidate (default %d; 0: no check, another pack)\n"
               "  --quiet            no progress line\n",
               static_cast<unsigned long long>(levelpack::kPackSeed), levelpack::kCheckBuilds);
}

bool ParseNumber(const char* s, unsigned long long& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(s, &end, 10);
  return errno == 0 && *end == '\0' && s[0] != '-';
}

// Fills opt, outDir and quiet from the command line; the exit status when
// the run ends here (help, or a bad argument), else -1.
int ParseArguments(int argc, char** argv, levelpack::GenerateOptions& opt, std::string& outDir, bool& quiet) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    unsigned long long v = 0;
    const char* next = k + 1 < argc ? argv[k + 1] : nullptr;
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--out" && next) {
      outDir = argv[++k];
    } else if (a == "--seed" && ParseNumber(next, v)) {
      opt.seed = v;
      ++k;
    } else if (a == "--jobs" && ParseNumber(next, v) && v >= 1 && v <= 1024) {
      opt.jobs = static_cast<int>(v);
      ++k;
    } else if (a == "--check-builds" && ParseNumber(next, v) && v <= 100000) {
      opt.checkBuilds = static_cast<int>(v);
      ++k;
    } else {
      std::fprintf(stderr, "level_gen: bad argument: %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }
  return -1;
}

// Draws and checks the whole pack in a scratch folder of its own, removed
// afterwards, with a progress line on a terminal.
bool Generate(levelpack::GenerateOptions& opt, bool quiet, std::vector<levelpack::GeneratedLevel>& pack) {
  std::error_code ec;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path(ec) / ("level_gen." + std::to_string(::getpid()));
  opt.scratchDir = scratch.string();
  std::filesystem::create_directories(scratch, ec);
  if (ec) {
    std::fprintf(stderr, "level_gen: cannot make the scratch folder %s: %s\n", opt.scratchDir.c_str(),
                 ec.message().c_str());
    return false;
  }
  std::string error;
  const bool tty = !quiet && ::isatty(STDERR_FILENO);
  const bool ok = levelpack::GeneratePack(
      opt, pack,
      [&](int done) {
        if (tty && (done % 10 == 0 || done == levelpack::kLevelCount))
          std::fprintf(stderr, "\rlevel_gen: %4d / %d levels", done, levelpack::kLevelCount);
      },
      &error);
  if (tty) std::fputc('\n', stderr);
  std::filesystem::remove_all(scratch, ec);
  if (!ok) std::fprintf(stderr, "level_gen: %s\n", error.c_str());
  return ok;
}

// Writes the level files, each checked against the rules first, and the
// summary line.
bool WritePack(const levelpack::GenerateOptions& opt, const std::vector<levelpack::GeneratedLevel>& pack,
               const std::string& outDir, bool quiet) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  int redrawn = 0;
  int shrunk = 0;
  for (int level = 0; level < levelpack::kLevelCount; ++level) {
    const levelpack::GeneratedLevel& g = pack[static_cast<std::size_t>(level)];
    const std::vector<std::string> problems = levelpack::CheckLevelText(g.text);
    if (!problems.empty()) {
      std::fprintf(stderr, "level_gen: level %d breaks a rule: %s\n", level + 1, problems.front().c_str());
      return false;
    }
    const std::string path = outDir + "/" + levelpack::LevelFileName(level);
    if (!levelpack::WriteFile(path, g.text)) {
      std::fprintf(stderr, "level_gen: cannot write %s\n", path.c_str());
      return false;
    }
    if (g.attempts > 1) {
      ++redrawn;
      if (!quiet)
        std::printf("level %4d: candidate %d kept%s\n", level + 1, g.attempts,
                    g.shrunk ? (", " + std::to_string(g.shrunk) + " digit(s) fewer than planned").c_str() : "");
    }
    shrunk += g.shrunk;
  }
  std::printf(
      "wrote %d levels to %s (seed %llu; %d check builds per candidate, %d from %d digits; %d redrawn, %d digits "
      "given up)\n",
      levelpack::kLevelCount, outDir.c_str(), static_cast<unsigned long long>(opt.seed), opt.checkBuilds,
      opt.checkBuilds * levelpack::kDenseCheckFactor, levelpack::kDenseDigits, redrawn, shrunk);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  levelpack::GenerateOptions opt;
  opt.fileRoot = NUMTRAIL_ASSETS_DIR;
  opt.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string outDir = std::string(NUMTRAIL_ASSETS_DIR) + "/Data";
  bool quiet = false;
  if (const int status = ParseArguments(argc, argv, opt, outDir, quiet); status >= 0) return status;

  std::vector<levelpack::GeneratedLevel> pack;
  if (!Generate(opt, quiet, pack)) return 1;
  return WritePack(opt, pack, outDir, quiet) ? 0 : 1;
}
