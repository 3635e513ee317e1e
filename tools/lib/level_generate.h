#pragma once
// Making the level pack: the curve gives each level its shape, a candidate
// draws the numbers, and the game's own build checks the candidate a number
// of times. A candidate that needs a single retry is drawn again. Each level
// depends only on the seed and its index, so the pack comes out the same
// whatever the number of worker processes.
//
// The check runs the real build, so the pack also depends on the order in
// which the build draws its random numbers: a change there may change which
// candidates are redrawn (the reproduction test then fails; rerun the
// generator and the full validator).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/fork_pool.h"
#include "tools/lib/level_builds.h"
#include "tools/lib/level_curve.h"
#include "tools/lib/level_rules.h"

namespace levelpack {

// Builds per candidate in the generator's own check, and more for dense
// candidates, where a retry is less rare; the full validator then confirms
// every level with many more.
inline constexpr int kCheckBuilds = 20;
inline constexpr int kDenseDigits = 70;
inline constexpr int kDenseCheckFactor = 5;
// Redraws of the same shape before the shape gives up a digit.
inline constexpr int kRedrawsPerShape = 6;

struct GenerateOptions {
  std::uint64_t seed = kPackSeed;
  int checkBuilds = kCheckBuilds;
  int jobs = 1;
  std::string scratchDir;   // a folder of our own for candidate files
  std::string fileRoot;     // fonts and sounds for the game's world
  std::vector<int> levels;  // the levels to make (0-based); empty: every one
};

struct GeneratedLevel {
  std::string text;  // the file's contents
  int attempts = 0;  // candidates drawn (1 = the first was kept)
  int shrunk = 0;    // digits the shape gave up
};

// The longest entry loses one digit (the first of the longest, so that the
// result is fixed); false when every entry is already as short as allowed.
inline bool ShrinkShape(LevelShape& shape) {
  std::size_t at = 0;
  for (std::size_t k = 1; k < shape.lengths.size(); ++k)
    if (shape.lengths[k] > shape.lengths[at]) at = k;
  if (shape.lengths.empty() || shape.lengths[at] <= kMinDigits) return false;
  --shape.lengths[at];
  return true;
}

inline bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// One level: candidates until one passes the check.
inline GeneratedLevel GenerateLevel(const LevelShape& planned, int level, const GenerateOptions& opt,
                                    BuildRunner* runner, const std::string& levelDir) {
  GeneratedLevel g;
  LevelShape shape = planned;
  for (int attempt = 0;; ++attempt) {
    g.text = FormatLevel(DrawLevel(shape, opt.seed, level, attempt));
    g.attempts = attempt + 1;
    if (!runner || opt.checkBuilds <= 0) return g;
    if (!WriteFile(levelDir + "/" + LevelFileName(level), g.text)) return g;  // the caller sees the check fail
    int digits = 0;
    for (int len : shape.lengths) digits += len;
    const int builds = opt.checkBuilds * (digits >= kDenseDigits ? kDenseCheckFactor : 1);
    const LevelStats s = RunLevelBuilds(*runner, level, builds, MixSeed(opt.seed, 0xC4EC), true);
    if (s.Accepted()) return g;
    if ((attempt + 1) % kRedrawsPerShape == 0) {
      if (!ShrinkShape(shape)) return g;
      ++g.shrunk;
    }
  }
}

// The pack, or the levels opt.levels names (the others stay empty): each
// level comes out the same either way. progress(levelsDone) is called as
// levels finish.
inline bool GeneratePack(const GenerateOptions& opt, std::vector<GeneratedLevel>& out,
                         const std::function<void(int)>& progress, std::string* error) {
  out.assign(static_cast<std::size_t>(kLevelCount), GeneratedLevel{});
  std::vector<int> levels = opt.levels;
  if (levels.empty())
    for (int k = 0; k < kLevelCount; ++k) levels.push_back(k);
  for (int k : levels)
    if (k < 0 || k >= kLevelCount) {
      if (error) *error = "no level " + std::to_string(k) + " in the pack";
      return false;
    }
  const bool check = opt.checkBuilds > 0;
  if (check && opt.scratchDir.empty()) {
    if (error) *error = "no scratch folder for the candidate files";
    return false;
  }
  MakeWorker make = [&opt, &levels, check]() -> Job {
    auto shapes = std::make_shared<std::vector<LevelShape>>(PlanCurve(opt.seed));
    std::shared_ptr<BuildRunner> runner;
    std::string levelDir;
    if (check) {
      const std::string root = opt.scratchDir + "/w" + std::to_string(::getpid());
      levelDir = root + "/Data";
      std::error_code ec;
      std::filesystem::create_directories(levelDir, ec);
      runner = std::make_shared<BuildRunner>(root, opt.fileRoot);
    }
    return [shapes, runner, levelDir, &opt, &levels](int job) {
      const int level = levels[static_cast<std::size_t>(job)];
      const GeneratedLevel g =
          GenerateLevel((*shapes)[static_cast<std::size_t>(level)], level, opt, runner.get(), levelDir);
      std::string text = g.text;
      if (!text.empty() && text.back() == '\n') text.pop_back();
      return std::to_string(g.attempts) + ' ' + std::to_string(g.shrunk) + ' ' + text;
    };
  };
  int done = 0;
  bool parsed = true;
  const bool ok = ForkMap(
      static_cast<int>(levels.size()), opt.jobs, make,
      [&](int job, const std::string& line) {
        std::istringstream in(line);
        GeneratedLevel& g = out[static_cast<std::size_t>(levels[static_cast<std::size_t>(job)])];
        std::string text;
        if (!(in >> g.attempts >> g.shrunk >> text)) parsed = false;
        g.text = text + '\n';
        if (progress) progress(++done);
      },
      error);
  if (ok && !parsed && error) *error = "a worker sent a result that cannot be read";
  return ok && parsed;
}

}  // namespace levelpack
