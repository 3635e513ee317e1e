// The shipped level files: every one present, readable by the game as it is,
// inside the rules, and shaped like the curve we mean players to climb.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "board/common_rq.h"
#include "board/game_scene.h"
#include "tests/support/run_script.h"
#include "tests/support/test_world.h"
#include "tools/lib/level_rules.h"

namespace {

using levelpack::CheckLevelText;

std::string DataDir() { return std::string(NUMTRAIL_SOURCE_DIR) + "/assets/Data"; }

// The shipped targets of every level, read once.
const std::vector<std::vector<std::string>>& Pack() {
  static const std::vector<std::vector<std::string>> pack = [] {
    std::vector<std::vector<std::string>> out(static_cast<std::size_t>(levelpack::kLevelCount));
    for (int k = 0; k < levelpack::kLevelCount; ++k)
      CheckLevelText(ReadFileText(DataDir() + "/" + levelpack::LevelFileName(k)), &out[static_cast<std::size_t>(k)]);
    return out;
  }();
  return pack;
}

// ---- the rule check itself: each broken rule is caught, a good file passes ----

struct RuleCase {
  const char* name;
  std::string text;
  const char* problem;  // a part of the expected first problem; "" for a good file
};

TEST(LevelRules, EachBrokenRuleIsReported) {
  const std::vector<RuleCase> cases = {
      {"good", "12345678,4021,907\n", ""},
      {"good_sixteen", "102,103,104,105,106,107,108,109,120,130,140,150,160,170,180,190\n", ""},
      {"empty_file", "", "empty"},
      {"no_line_feed", "123,456,789", "not ended by a line feed"},
      {"second_line", "123,456,789\n111\n", "more than one line"},
      {"blank_second_line", "123,456,789\n\n", "more than one line"},
      {"carriage_return", "123,456,789\r\n", "carriage return"},
      {"empty_entry", "123,,456,789\n", "entry 2 is empty"},
      {"trailing_comma", "123,456,789,\n", "entry 4 is empty"},
      {"too_few", "123,456\n", "2 targets"},
      {"seventeen", "102,103,104,105,106,107,108,109,120,130,140,150,160,170,180,190,123\n", "17 targets"},
      {"too_short", "123,45,678\n", "has 2 digits"},
      {"too_long", "123,456,123456789\n", "has 9 digits"},
      {"letter", "123,4a6,789\n", "not all decimal digits"},
      {"space", "123, 456,789\n", "not all decimal digits"},
      {"leading_zero", "123,056,789\n", "starts with 0"},
      {"duplicate", "123,456,123\n", "repeats entry 1"},
      {"reverse", "123,456,321\n", "entry 1 reversed"},
      {"palindrome", "123,454,789\n", "reads the same backwards"},
      {"inside_another", "12345,234,789\n", "overlap"},
      {"reverse_inside_another", "12345,432,789\n", "overlap"},
      {"another_inside", "234,12345,789\n", "overlap"},
  };
  for (const RuleCase& c : cases) {
    const std::vector<std::string> problems = CheckLevelText(c.text);
    if (*c.problem == '\0') {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems.front());
    } else {
      ASSERT_FALSE(problems.empty()) << c.name;
      bool found = false;
      for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
      EXPECT_TRUE(found) << c.name << ": got \"" << problems.front() << "\"";
    }
  }
}

TEST(LevelRules, FitsWithAgreesWithTheFileCheck) {
  // The generator draws with FitsWith; the file check must refuse exactly
  // what FitsWith refuses, or the generator could write a file we reject.
  const std::vector<std::string> base = {"12345", "907"};
  for (const std::string e : {"234", "543", "12345", "54321", "709", "9070", "4554", "861", "4012"}) {
    std::vector<std::string> all = base;
    all.push_back(e);
    const bool fileOk = CheckLevelText(levelpack::FormatLevel(all)).empty();
    EXPECT_EQ(levelpack::FitsWith(e, base), fileOk) << e;
  }
}

// ---- the shipped files ----

TEST(ShippedPack, EveryLevelFileIsPresentAndKeepsTheRules) {
  for (int k = 0; k < levelpack::kLevelCount; ++k) {
    const std::string path = DataDir() + "/" + levelpack::LevelFileName(k);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::vector<std::string> problems = CheckLevelText(ReadFileText(path));
    EXPECT_TRUE(problems.empty()) << levelpack::LevelFileName(k) << ": " << problems.front();
  }
  // Nothing past the last level: the game would never reach it.
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "/" + levelpack::LevelFileName(levelpack::kLevelCount)));
  EXPECT_EQ(levelpack::kLevelCount, CommonRQ::MAX_LEVEL);
}

TEST(ShippedPack, TheGameReadsEveryFileAsWeDo) {
  // The game's own reader, on the shipped files: same entries, no warning.
  TestWorld tw;
  tw.LoadGame();
  ASSERT_NE(GameScene::Inst, nullptr);
  tw.log.TakeLines();
  for (int k = 0; k < levelpack::kLevelCount; ++k)
    EXPECT_EQ(GameScene::Inst->ReadLevelList(levelpack::LevelAssetPath(k)), Pack()[static_cast<std::size_t>(k)])
        << levelpack::LevelFileName(k);
  EXPECT_TRUE(tw.log.TakeLines().empty());
}

// ---- the curve ----

struct Block {
  double targets = 0;
  double digits = 0;
};

// Means over blocks of 100 levels (the last block holds 101).
std::vector<Block> BlockMeans() {
  std::vector<Block> blocks(10);
  for (int k = 0; k < levelpack::kLevelCount; ++k) {
    Block& b = blocks[static_cast<std::size_t>(std::min(k / 100, 9))];
    b.targets += static_cast<double>(Pack()[static_cast<std::size_t>(k)].size());
    b.digits += levelpack::DigitCount(Pack()[static_cast<std::size_t>(k)]);
  }
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const double n = k == 9 ? 101.0 : 100.0;
    blocks[k].targets /= n;
    blocks[k].digits /= n;
  }
  return blocks;
}

TEST(ShippedCurve, StartsGentle) {
  const auto& pack = Pack();
  ASSERT_EQ(pack[0].size(), 3u);
  for (const std::string& t : pack[0]) EXPECT_EQ(t.size(), 3u) << t;
  for (int k = 0; k < 10; ++k) {
    EXPECT_LE(pack[static_cast<std::size_t>(k)].size(), 4u) << "level " << k + 1;
    EXPECT_LE(levelpack::LongestEntry(pack[static_cast<std::size_t>(k)]), 4) << "level " << k + 1;
  }
}

TEST(ShippedCurve, RisesBlockByBlockAndEndsDense) {
  const std::vector<Block> blocks = BlockMeans();
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    EXPECT_GT(blocks[k].targets, blocks[k - 1].targets) << "block " << k;
    EXPECT_GT(blocks[k].digits, blocks[k - 1].digits) << "block " << k;
  }
  // The last levels use every label and most of the grid.
  for (int k = levelpack::kLevelCount - 25; k < levelpack::kLevelCount; ++k) {
    const auto& level = Pack()[static_cast<std::size_t>(k)];
    EXPECT_GE(level.size(), 15u) << "level " << k + 1;
    EXPECT_GE(levelpack::DigitCount(level), 80) << "level " << k + 1;
  }
  EXPECT_EQ(Pack().back().size(), 16u);
}

TEST(ShippedCurve, VariesFromLevelToLevelWithBreathers) {
  const auto& pack = Pack();
  int sameAsBefore = 0;
  int breathers = 0;
  for (int k = 1; k < levelpack::kLevelCount; ++k) {
    const auto& a = pack[static_cast<std::size_t>(k - 1)];
    const auto& b = pack[static_cast<std::size_t>(k)];
    if (a.size() == b.size() && levelpack::DigitCount(a) == levelpack::DigitCount(b)) ++sameAsBefore;
    // A breather: clearly lighter than the mean of the ten levels before it.
    if (k >= 10) {
      double mean = 0;
      for (int m = k - 10; m < k; ++m) mean += levelpack::DigitCount(pack[static_cast<std::size_t>(m)]);
      mean /= 10.0;
      if (levelpack::DigitCount(b) < 0.8 * mean) ++breathers;
    }
  }
  // Not a staircase: most neighbours differ in count or length.
  EXPECT_LT(sameAsBefore, levelpack::kLevelCount / 5);
  // About one breather every ten levels or so.
  EXPECT_GE(breathers, 50);
  EXPECT_LE(breathers, 150);
}

}  // namespace
