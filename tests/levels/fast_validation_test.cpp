// A quick pass of the level validator over the whole shipped pack: every
// level built a few times through the game's own build and placement, on
// seeds of its own (level_validate runs the full 1000 builds per level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/lib/fork_pool.h"
#include "tools/lib/level_builds.h"

namespace {

constexpr int kBuildsPerLevel = 30;
constexpr std::uint64_t kSeed = 2;  // not the validator's default, not the generator's

// Every level in the plain native build (NUMTRAIL_WHOLE_PACK); the sanitizer
// and emulated builds check every 25th and the last (their autoplay tests
// still build every level once).
std::vector<int> CheckedLevels() {
  std::vector<int> levels;
  for (int k = 0; k < levelpack::kLevelCount; ++k)
    if (NUMTRAIL_WHOLE_PACK || k % 25 == 0 || k == levelpack::kLevelCount - 1) levels.push_back(k);
  return levels;
}

TEST(LevelPackFastValidation, EveryShippedLevelBuildsOnTheFirstPass) {
  const std::string assets = std::string(NUMTRAIL_SOURCE_DIR) + "/assets";
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
  const std::vector<int> levels = CheckedLevels();
  std::vector<levelpack::LevelStats> all(static_cast<std::size_t>(levelpack::kLevelCount));
  std::vector<bool> parsed(all.size(), false);
  std::string error;
  const bool ok = levelpack::ForkMap(
      static_cast<int>(levels.size()), workers,
      [&assets, &levels]() -> levelpack::Job {
        auto runner = std::make_shared<levelpack::BuildRunner>(assets, assets);
        return [runner, &levels](int job) {
          return levelpack::RunLevelBuilds(*runner, levels[static_cast<std::size_t>(job)], kBuildsPerLevel, kSeed)
              .Serialize();
        };
      },
      [&](int job, const std::string& line) {
        const auto level = static_cast<std::size_t>(levels[static_cast<std::size_t>(job)]);
        parsed[level] = levelpack::LevelStats::Parse(line, all[level]);
      },
      &error);
  ASSERT_TRUE(ok) << error;

  long long builds = 0;
  long long first = 0;
  double seconds = 0.0;
  for (int k : levels) {
    const levelpack::LevelStats& s = all[static_cast<std::size_t>(k)];
    ASSERT_TRUE(parsed[static_cast<std::size_t>(k)]) << "level " << k + 1;
    EXPECT_EQ(s.level, k);
    EXPECT_EQ(s.builds, kBuildsPerLevel) << "level " << k + 1 << ": " << s.problem;
    EXPECT_EQ(s.gaveUp, 0) << "level " << k + 1;
    EXPECT_EQ(s.badBuilds, 0) << "level " << k + 1 << ": " << s.problem;
    EXPECT_TRUE(s.Accepted()) << "level " << k + 1 << " (" << levelpack::LevelFileName(k) << "): " << s.firstPass
                              << " of " << s.builds << " builds on the first pass, worst " << s.worstRetries
                              << " retries " << s.problem;
    builds += s.builds;
    first += s.firstPass;
    seconds += s.buildSeconds;
  }
  std::printf("fast validation: %lld builds, %.4f%% on the first pass, %.3f ms per build\n", builds,
              builds ? 100.0 * static_cast<double>(first) / static_cast<double>(builds) : 0.0,
              builds ? seconds * 1000.0 / static_cast<double>(builds) : 0.0);
}

}  // namespace
