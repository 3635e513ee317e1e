#pragma once
// Runs the game's own board build on a level file, many times with different
// seeds, and sums up how the placement fared. One BuildRunner holds one world;
// World::Current() and the Inst singletons are process-wide, so there is one
// runner per process (see fork_pool.h for running several).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "board/common_rq.h"
#include "board/game_scene.h"
#include "engine/world.h"
#include "frontend/posix/local_platform.h"
#include "tools/lib/level_curve.h"
#include "tools/lib/level_rules.h"

namespace levelpack {

struct BuildOutcome {
  int retries = 0;         // "Re-Rnd." lines
  bool gaveUp = false;     // "Too bad !!! data not full."
  bool succeeded = false;  // "Rnd succeeded."
  bool pathsOk = true;     // every placed path is a chain of neighbours spelling its target
  int placed = 0;
  int expected = 0;
  int logProblems = 0;  // warnings and errors (a dropped entry, an unreadable file)
  std::string firstProblem;
  double seconds = 0.0;  // the build step alone, without the scene load
};

class BuildRunner {
 public:
  // levelRoot: the folder that holds Data/lst_N.txt; fileRoot: fonts and sounds.
  BuildRunner(const std::string& levelRoot, const std::string& fileRoot) : services_(levelRoot, fileRoot, 1) {
    eng::Platform p = services_.platform();
    world_ = std::make_unique<eng::World>(p, eng::ScreenInfo{1080, 2340, 420.0f});
    RegisterScenes(*world_);
    // As in the game: the title scene brings the long-lived objects first.
    world_->LoadSceneNow(kTitleScene);
    services_.log.TakeLines();
  }
  ~BuildRunner() {
    world_.reset();
    GameScene::Inst = nullptr;
  }
  BuildRunner(const BuildRunner&) = delete;
  BuildRunner& operator=(const BuildRunner&) = delete;

  // One full build of `level` with the random source seeded by `seed`:
  // a fresh load of the game scene, then its build step.
  BuildOutcome Build(int level, std::uint64_t seed) {
    BuildOutcome out;
    services_.store.SetInt(CommonRQ::KEY_CURR_LEVEL, level);
    services_.random.Seed(seed);
    services_.log.TakeLines();
    world_->LoadSceneNow(kGameScene);
    GameScene* scene = GameScene::Inst;
    if (!scene) {
      out.pathsOk = false;
      out.firstProblem = "the game scene has no board";
      return out;
    }
    const auto t0 = std::chrono::steady_clock::now();
    scene->RunBuild();
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const std::string& line : services_.log.TakeLines()) {
      if (line == "INFO: Re-Rnd.") {
        ++out.retries;
      } else if (line == "INFO: Too bad !!! data not full.") {
        out.gaveUp = true;
      } else if (line == "INFO: Rnd succeeded.") {
        out.succeeded = true;
      } else if (line.rfind("WARN: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) {
        if (out.logProblems++ == 0) out.firstProblem = line;
      }
    }
    out.placed = static_cast<int>(scene->targets.size());
    out.expected = static_cast<int>(scene->targetLabels.size());
    out.pathsOk = PathsSpellTargets(*scene, out.firstProblem);
    return out;
  }

  eng::World& world() { return *world_; }

 private:
  static bool PathsSpellTargets(GameScene& scene, std::string& why) {
    for (const TargetEntry& t : scene.targets) {
      if (t.sLst.size() != t.str.size()) {
        if (why.empty()) why = "path of " + t.str + " has the wrong length";
        return false;
      }
      for (std::size_t k = 0; k < t.sLst.size(); ++k) {
        const Coord c = t.sLst[k];
        if (!scene.cellInfos.contains(c.i, c.j) || scene.cellInfos(c.i, c.j)->letter != std::string(1, t.str[k])) {
          if (why.empty()) why = "path of " + t.str + " does not spell it";
          return false;
        }
        for (std::size_t m = 0; m < k; ++m)
          if (t.sLst[m] == c) {
            if (why.empty()) why = "path of " + t.str + " visits a cell twice";
            return false;
          }
        if (k > 0 && (std::abs(c.i - t.sLst[k - 1].i) > 1 || std::abs(c.j - t.sLst[k - 1].j) > 1)) {
          if (why.empty()) why = "path of " + t.str + " jumps";
          return false;
        }
      }
    }
    return true;
  }

  eng::LocalPlatform services_;
  std::unique_ptr<eng::World> world_;
};

// What N builds of one level came to.
struct LevelStats {
  int level = 0;
  int targets = 0;
  int digits = 0;
  int longest = 0;
  int builds = 0;
  int firstPass = 0;      // builds placed on the first pass
  int gaveUp = 0;         // builds that ended in "Too bad !!! data not full."
  int badBuilds = 0;      // wrong paths, log warnings, targets missing without the give-up line
  long long retries = 0;  // summed over the builds
  int worstRetries = 0;
  double buildSeconds = 0.0;  // summed
  double worstBuildSeconds = 0.0;
  std::string problem;  // the file's first broken rule or the first bad build

  double FirstPassRate() const { return builds ? static_cast<double>(firstPass) / builds : 0.0; }
  double MeanRetries() const { return builds ? static_cast<double>(retries) / builds : 0.0; }
  double MeanBuildMs() const { return builds ? buildSeconds * 1000.0 / builds : 0.0; }

  // The bar every shipped level clears: no build gives up, and at least
  // 99.9 % of the builds place every target on the first pass.
  bool Accepted() const {
    return problem.empty() && builds > 0 && gaveUp == 0 && badBuilds == 0 &&
           static_cast<long long>(firstPass) * 1000 >= static_cast<long long>(builds) * 999;
  }

  // One line of text (no line feed) to hand between processes.
  std::string Serialize() const {
    std::ostringstream o;
    o.precision(17);
    o << level << ' ' << targets << ' ' << digits << ' ' << longest << ' ' << builds << ' ' << firstPass << ' '
      << gaveUp << ' ' << badBuilds << ' ' << retries << ' ' << worstRetries << ' ' << buildSeconds << ' '
      << worstBuildSeconds << ' ' << problem;
    std::string s = o.str();
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
  }
  static bool Parse(const std::string& line, LevelStats& out) {
    std::istringstream in(line);
    LevelStats s;
    if (!(in >> s.level >> s.targets >> s.digits >> s.longest >> s.builds >> s.firstPass >> s.gaveUp >> s.badBuilds >>
          s.retries >> s.worstRetries >> s.buildSeconds >> s.worstBuildSeconds))
      return false;
    std::getline(in >> std::ws, s.problem);
    out = s;
    return true;
  }
};

// Seed of build `build` of level `level` in a run seeded by `seed`.
inline std::uint64_t BuildSeed(std::uint64_t seed, int level, int build) {
  return MixSeed(seed ^ 0x5EEDB01Dull, static_cast<std::uint64_t>(level) + 1, static_cast<std::uint64_t>(build) + 1);
}

// `builds` builds of one level. The file is checked against the rules first;
// `stopEarly` ends at the first build that needs a retry (the generator only
// wants to know whether a candidate is clean).
inline LevelStats RunLevelBuilds(BuildRunner& runner, int level, int builds, std::uint64_t seed,
                                 bool stopEarly = false) {
  LevelStats s;
  s.level = level;
  const std::optional<std::string> text = runner.world().assets().LoadText(LevelAssetPath(level));
  if (!text) {
    s.problem = "cannot read " + runner.world().assets().TextPath(LevelAssetPath(level));
    return s;
  }
  std::vector<std::string> entries;
  const std::vector<std::string> problems = CheckLevelText(*text, &entries);
  s.targets = static_cast<int>(entries.size());
  s.digits = DigitCount(entries);
  s.longest = LongestEntry(entries);
  if (!problems.empty()) {
    s.problem = problems.front();
    return s;
  }
  for (int b = 0; b < builds; ++b) {
    const BuildOutcome o = runner.Build(level, BuildSeed(seed, level, b));
    ++s.builds;
    s.retries += o.retries;
    s.worstRetries = std::max(s.worstRetries, o.retries);
    s.buildSeconds += o.seconds;
    s.worstBuildSeconds = std::max(s.worstBuildSeconds, o.seconds);
    if (o.gaveUp) ++s.gaveUp;
    const bool complete = o.succeeded && o.placed == s.targets && o.expected == s.targets;
    if (complete && o.retries == 0) ++s.firstPass;
    if (!o.gaveUp && (!complete || !o.pathsOk || o.logProblems > 0)) {
      if (s.badBuilds++ == 0)
        s.problem = "build " + std::to_string(b) + ": " +
                    (o.firstProblem.empty()
                         ? "placed " + std::to_string(o.placed) + " of " + std::to_string(s.targets) + " targets"
                         : o.firstProblem);
    }
    if (stopEarly && (o.retries > 0 || o.gaveUp || s.badBuilds > 0)) break;
  }
  return s;
}

}  // namespace levelpack
