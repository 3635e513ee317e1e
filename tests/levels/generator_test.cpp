// The level generator: it remakes the shipped pack byte for byte, whatever
// the number of worker processes, and every level it can draw keeps the rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_script.h"
#include "tools/lib/fork_pool.h"
#include "tools/lib/level_generate.h"

namespace {

// hardware_concurrency may return 0 when it can't tell; the clamp turns that, and a single core,
// into 2, and stops at 16.
int Workers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 16u)); }

// Uses EXPECT, as an ASSERT can't return from a function with a result. After a failure the caller
// still gets whatever pack holds.
std::vector<levelpack::GeneratedLevel> Generate(levelpack::GenerateOptions opt) {
  std::vector<levelpack::GeneratedLevel> pack;
  std::string error;
  EXPECT_TRUE(levelpack::GeneratePack(opt, pack, nullptr, &error)) << error;
  return pack;
}

// The levels remade: all of them in the plain native build (NUMTRAIL_WHOLE_PACK);
// the sanitizer and emulated builds, where the whole remake takes minutes and
// repeats the native one, remake every 25th level and the last (the densest).
std::vector<int> RemadeLevels() {
  // Indexes count from 0, so the short list 0, 25, 50 and so on means levels 1, 26 and 51. The
  // last level is part of the same condition, so it can't be added twice.
  std::vector<int> levels;
  for (int k = 0; k < levelpack::kLevelCount; ++k)
    if (NUMTRAIL_WHOLE_PACK || k % 25 == 0 || k == levelpack::kLevelCount - 1) levels.push_back(k);
  return levels;
}

TEST(LevelGenerator, RemakesTheShippedFilesExactly) {
  const std::string tmp = MakeTempDir();
  levelpack::GenerateOptions opt;  // the shipped pack's seed and check
  opt.jobs = Workers();
  opt.scratchDir = tmp + "/scratch";
  opt.fileRoot = std::string(NUMTRAIL_SOURCE_DIR) + "/assets";
  opt.levels = RemadeLevels();
  const std::vector<levelpack::GeneratedLevel> pack = Generate(opt);
  // The pack has a slot for each level even when few were asked for, which is why the loop below
  // indexes it by level and not by position in opt.levels.
  ASSERT_EQ(pack.size(), static_cast<std::size_t>(levelpack::kLevelCount));
  std::cout << "remade " << opt.levels.size() << " of " << levelpack::kLevelCount << " levels\n";

  // Written the way level_gen writes them, then compared with the shipped bytes.
  const std::string out = tmp + "/Data";
  std::filesystem::create_directories(out);
  int differing = 0;
  for (int k : opt.levels) {
    const std::string name = levelpack::LevelFileName(k);
    ASSERT_TRUE(levelpack::WriteFile(out + "/" + name, pack[static_cast<std::size_t>(k)].text));
    const std::string shipped = ReadFileText(std::string(NUMTRAIL_SOURCE_DIR) + "/assets/Data/" + name);
    // The && leaves the counter alone for equal files and prints only the first five: with 8
    // differing files there are 5 messages, and the check after the loop reports 8.
    if (ReadFileText(out + "/" + name) != shipped && ++differing <= 5)
      ADD_FAILURE() << name << ": generated \"" << pack[static_cast<std::size_t>(k)].text << "\", shipped \"" << shipped
                    << "\"";
  }
  EXPECT_EQ(differing, 0) << "rerun level_gen and level_validate if the change is meant";
  std::filesystem::remove_all(tmp);
}

TEST(LevelGenerator, SamePackOnAnyNumberOfWorkers) {
  // Without the build check, so that this stays quick: the numbers of every
  // level depend on the seed and the level alone.
  levelpack::GenerateOptions opt;
  opt.checkBuilds = 0;
  opt.jobs = 1;
  const auto one = Generate(opt);
  opt.jobs = 3;
  const auto three = Generate(opt);
  ASSERT_EQ(one.size(), three.size());
  for (std::size_t k = 0; k < one.size(); ++k) EXPECT_EQ(one[k].text, three[k].text) << "level " << k + 1;

  // The opposite check: a generator that ignored its seed would pass the comparison above. Up to
  // 19 levels may still match.
  opt.seed = levelpack::kPackSeed + 1;
  const auto other = Generate(opt);
  int same = 0;
  for (std::size_t k = 0; k < one.size(); ++k) same += one[k].text == other[k].text;
  EXPECT_LT(same, 20) << "another seed should make another pack";
}

TEST(LevelGenerator, ASliceHoldsTheSameLevelsAsTheWholePack) {
  levelpack::GenerateOptions opt;
  opt.checkBuilds = 0;
  opt.jobs = 3;
  const auto whole = Generate(opt);
  // The list isn't in ascending order, yet each level must land in the slot of its own index;
  // slots not listed stay empty.
  opt.levels = {levelpack::kLevelCount - 1, 0, 7, 500};
  const auto slice = Generate(opt);
  ASSERT_EQ(slice.size(), whole.size());
  for (std::size_t k = 0; k < slice.size(); ++k) {
    const bool chosen = std::count(opt.levels.begin(), opt.levels.end(), static_cast<int>(k)) > 0;
    if (chosen)
      EXPECT_EQ(slice[k].text, whole[k].text) << "level " << k + 1;
    else
      EXPECT_TRUE(slice[k].text.empty()) << "level " << k + 1 << " was made but not asked for";
  }

  // Valid indexes end at kLevelCount - 1. One bad entry must fail the call, even beside the valid
  // 3.
  opt.levels = {3, levelpack::kLevelCount};
  std::vector<levelpack::GeneratedLevel> none;
  std::string error;
  EXPECT_FALSE(levelpack::GeneratePack(opt, none, nullptr, &error));
  EXPECT_NE(error.find("no level"), std::string::npos) << error;
}

// Calls the planning, drawing and checking steps directly, without GeneratePack. The last argument
// of DrawLevel runs through 1, 2, 0 as the seed grows.
TEST(LevelGenerator, EveryLevelOfManySeedsKeepsTheRules) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    const std::vector<levelpack::LevelShape> shapes = levelpack::PlanCurve(seed);
    ASSERT_EQ(shapes.size(), static_cast<std::size_t>(levelpack::kLevelCount));
    for (int k = 0; k < levelpack::kLevelCount; ++k) {
      const levelpack::LevelShape& shape = shapes[static_cast<std::size_t>(k)];
      const std::vector<std::string> targets = levelpack::DrawLevel(shape, seed, k, static_cast<int>(seed % 3));
      const std::vector<std::string> problems = levelpack::CheckLevelText(levelpack::FormatLevel(targets));
      // The message is built only on failure, when problems has an entry, so front() is never
      // called on an empty list.
      ASSERT_TRUE(problems.empty()) << "seed " << seed << " level " << k + 1 << ": " << problems.front();
      ASSERT_LE(levelpack::DigitCount(targets), levelpack::kDigitBudget) << "seed " << seed << " level " << k + 1;
      // Longest first: the build lays them in file order.
      for (std::size_t m = 1; m < targets.size(); ++m)
        ASSERT_GE(targets[m - 1].size(), targets[m].size()) << "seed " << seed << " level " << k + 1;
    }
  }
}

TEST(LevelGenerator, ShrinkingTakesADigitFromTheFirstLongest) {
  struct Case {
    std::vector<int> before;
    bool shrinks;
    std::vector<int> after;
  };
  // In {4, 6, 6} the first 6 becomes 5, though the second is as long. {8, 8, 5, 3} becomes {7, 8,
  // 5, 3}, so the result need not stay longest first. With three 3s the call returns false and
  // leaves the lengths as they were.
  const std::vector<Case> cases = {
      {{8, 8, 5, 3}, true, {7, 8, 5, 3}},
      {{4, 6, 6}, true, {4, 5, 6}},
      {{3, 3, 3}, false, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    levelpack::LevelShape s;
    s.lengths = c.before;
    EXPECT_EQ(levelpack::ShrinkShape(s), c.shrinks);
    EXPECT_EQ(s.lengths, c.after);
  }
}

// ---- the worker pool ----

TEST(ForkMap, EveryJobComesBackOnce) {
  for (int workers : {1, 2, 5}) {
    std::vector<std::string> got(37);
    std::string error;
    const bool ok = levelpack::ForkMap(
        37, workers,
        [] {
          const std::string me = std::to_string(::getpid());
          // The newline in each result must come back as a space: job 6 returns "36 from", a
          // newline and the process id, and has to arrive as "36 from " with the id after it.
          return levelpack::Job([me](int k) { return std::to_string(k * k) + " from\n" + me; });
        },
        [&](int k, const std::string& r) {
          EXPECT_TRUE(got[static_cast<std::size_t>(k)].empty()) << "job " << k << " twice";
          got[static_cast<std::size_t>(k)] = r;
        },
        &error);
    EXPECT_TRUE(ok) << error;
    std::set<std::string> processes;
    for (int k = 0; k < 37; ++k) {
      const std::string& r = got[static_cast<std::size_t>(k)];
      ASSERT_EQ(r.rfind(std::to_string(k * k) + " from ", 0), 0u) << "job " << k << ": " << r;
      // What follows the last space is the process id. The set may be smaller than the worker
      // count, so the check below is only an upper limit.
      processes.insert(r.substr(r.rfind(' ') + 1));
    }
    EXPECT_LE(processes.size(), static_cast<std::size_t>(workers));
  }
}

TEST(ForkMap, AWorkerThatDiesIsReported) {
  std::string error;
  int results = 0;
  const bool ok = levelpack::ForkMap(
      10, 3,
      [] {
        return levelpack::Job([](int k) -> std::string {
          // _exit ends the process at once, without exit handlers or a returned string, so job 4
          // has no result to send.
          if (k == 4) ::_exit(3);
          return "fine";
        });
      },
      [&](int, const std::string&) { ++results; }, &error);
  // The error has to name the lost job. How many other results arrive first isn't fixed, so the
  // count only has to stay below ten.
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("died on job 4"), std::string::npos) << error;
  EXPECT_LT(results, 10);
}

}  // namespace
