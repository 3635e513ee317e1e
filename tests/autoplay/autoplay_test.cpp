// The autoplayer against the shipped level pack and against broken packs: it
// must finish every shipped level, and it must say so (and fail) when a level
// cannot be finished.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"
#include "tests/support/slow_build.h"

namespace fs = std::filesystem;

namespace {

// A data folder whose stored level is `level`.
std::string DataAtLevel(int level) {
  ScriptRun s = RunNumtrail("store RQ_CURR_LEVEL " + std::to_string(level) + "\n");
  EXPECT_EQ(s.exitCode, 0) << s.err;
  return s.dataDir;
}

ProgramRun Autoplay(int count, const std::string& dataDir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"--headless", "--autoplay", std::to_string(count), "--data", dataDir};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunBinary(args);
}

int ShippedLevelCount() {
  int n = 0;
  while (fs::exists(std::string(NUMTRAIL_SOURCE_DIR) + "/assets/Data/lst_" + std::to_string(n) + ".txt")) ++n;
  return n;
}

// A line of KEY=VALUE words; false unless it has exactly the keys given, in
// that order, each with a value.
using Fields = std::map<std::string, std::string>;
bool ParseLine(const std::string& line, const std::vector<std::string>& keys, Fields& out) {
  out.clear();
  std::istringstream in(line);
  std::size_t k = 0;
  for (std::string word; in >> word; ++k) {
    const std::size_t eq = word.find('=');
    if (k >= keys.size() || eq == std::string::npos || word.substr(0, eq) != keys[k] || eq + 1 == word.size())
      return false;
    out[keys[k]] = word.substr(eq + 1);
  }
  return k == keys.size();
}
bool Number(const Fields& f, const std::string& key, int& v) {
  auto it = f.find(key);
  if (it == f.end() || it->second.empty()) return false;
  for (char c : it->second)
    if (c < '0' || c > '9') return false;
  v = std::stoi(it->second);
  return true;
}
// A level line: ok, or failed with its reason and target.
bool LevelLine(const std::string& line, Fields& f) {
  if (ParseLine(line, {"level", "targets", "frames", "result"}, f)) return f["result"] == "ok";
  return ParseLine(line, {"level", "targets", "frames", "result", "reason", "target"}, f) && f["result"] == "failed";
}
bool SummaryLine(const std::string& line, Fields& f) {
  std::istringstream in(line);
  std::string first;
  in >> first;
  std::string rest;
  std::getline(in, rest);
  int n = 0;
  return first == "summary" && ParseLine(rest, {"levels", "completed", "failed", "frames", "seconds"}, f) &&
         Number(f, "levels", n) && Number(f, "completed", n) && Number(f, "failed", n) && Number(f, "frames", n);
}

// A level pack of its own, in a fresh folder: one file per entry.
std::string MakePack(const std::vector<std::string>& levels) {
  const std::string root = MakeTempDir();
  fs::create_directories(root + "/Data");
  for (std::size_t k = 0; k < levels.size(); ++k)
    std::ofstream(root + "/Data/lst_" + std::to_string(k) + ".txt", std::ios::binary) << levels[k];
  return root;
}

}  // namespace

// The shipped pack in four slices, so that ctest can run them side by side.
// In a slow build (a sanitizer's, the emulated aarch64 one), and when the
// tests run another build of the game (NUMTRAIL_RUN: the wasm build under
// node), the first quarter of each slice: the plain native build plays every
// level, and the others are there for what another CPU, compiler or checker
// finds, which any level shows.
class ShippedPack : public ::testing::TestWithParam<int> {};

TEST_P(ShippedPack, EverySliceOfLevelsIsCompleted) {
  const int total = ShippedLevelCount();
  ASSERT_GT(total, 0) << "no shipped level files";
  const int slice = (total + 3) / 4;
  const int first = GetParam() * slice;
  int count = std::min(slice, total - first);
  if (count <= 0) GTEST_SKIP() << "pack too small for this slice";
  const bool otherBuild = ProgramCommand() != std::vector<std::string>{NUMTRAIL_BINARY};
  if (SlowBuild() || otherBuild) count = (count + 3) / 4;

  ProgramRun r = Autoplay(count, DataAtLevel(first), {"--seed", std::to_string(17 + GetParam())});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  // A shipped file that needs mending on the way in is a fault of the pack.
  EXPECT_EQ(r.err.find("level list"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Too bad"), std::string::npos) << r.err;
  ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(count) + 1) << r.out;
  for (int k = 0; k < count; ++k) {
    const std::string& line = r.lines[static_cast<std::size_t>(k)];
    Fields f;
    int level = -1, targets = 0;
    ASSERT_TRUE(LevelLine(line, f) && Number(f, "level", level) && Number(f, "targets", targets)) << line;
    EXPECT_EQ(level, first + k) << line;
    EXPECT_EQ(f["result"], "ok") << line;
    EXPECT_GT(targets, 0) << line;
  }
  Fields s;
  ASSERT_TRUE(SummaryLine(r.lines.back(), s)) << r.lines.back();
  EXPECT_EQ(s["completed"], std::to_string(count));
  EXPECT_EQ(s["failed"], "0");
}

INSTANTIATE_TEST_SUITE_P(Slices, ShippedPack, ::testing::Values(0, 1, 2, 3));

// Small and odd screens: a level counts only when the next one really
// loaded. Where one button's press area covered Next, the player (and the
// autoplayer) stayed on the finished board, and every level reported was the
// same one.
struct SmallScreen {
  const char* screen;
  const char* dpi;
};
void PrintTo(const SmallScreen& s, std::ostream* os) { *os << s.screen << "@" << s.dpi; }

class SmallScreens : public ::testing::TestWithParam<SmallScreen> {};

TEST_P(SmallScreens, EachLevelPlayedIsTheNextOne) {
  const ProgramRun r =
      Autoplay(3, DataAtLevel(0), {"--seed", "2", "--screen", GetParam().screen, "--dpi", GetParam().dpi});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  ASSERT_EQ(r.lines.size(), 4u) << r.out;
  for (int k = 0; k < 3; ++k) {
    Fields f;
    int level = -1;
    EXPECT_TRUE(LevelLine(r.lines[static_cast<std::size_t>(k)], f) && f["result"] == "ok") << r.lines[k];
    EXPECT_TRUE(Number(f, "level", level) && level == k) << r.lines[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreens,
                         ::testing::Values(SmallScreen{"240x320", "240"}, SmallScreen{"480x800", "480"},
                                           SmallScreen{"320x480", "320"}, SmallScreen{"720x3200", "0"},
                                           SmallScreen{"2340x1080", "420"}),
                         [](const ::testing::TestParamInfo<SmallScreen>& i) {
                           std::string n = std::string(i.param.screen) + "at" + i.param.dpi;
                           return n;
                         });

TEST(Autoplay, SameSeedPlaysTheSameFrames) {
  auto strip = [](const ProgramRun& r) {
    std::string s;
    for (const auto& l : r.lines)
      if (l.rfind("summary", 0) != 0) s += l + "\n";
    return s;
  };
  const ProgramRun a = Autoplay(3, DataAtLevel(0), {"--seed", "5"});
  const ProgramRun b = Autoplay(3, DataAtLevel(0), {"--seed", "5"});
  ASSERT_EQ(a.exitCode, 0) << a.out << a.err;
  EXPECT_EQ(strip(a), strip(b));
}

TEST(Autoplay, ProgressIsStoredLikeAPlayersAndTheNextRunGoesOn) {
  const std::string data = DataAtLevel(0);
  ProgramRun first = Autoplay(2, data, {"--seed", "1"});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  ProgramRun second = Autoplay(1, data, {"--seed", "1"});
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  ASSERT_FALSE(second.lines.empty());
  EXPECT_EQ(second.lines[0].rfind("level=2 ", 0), 0u) << second.lines[0];
}

// Packs that a player could not finish; every faulty level is reported and
// the run goes on with the next one. (Entries that could never be traced are
// dropped when the level is read, so a pack cannot make a target untraceable;
// the in-process tests cover that path.)
struct BrokenCase {
  const char* what;
  std::vector<std::string> levels;
  int failingLevel;
  const char* reason;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenPack : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPack, FailingLevelIsReportedAndTheRunFails) {
  const BrokenCase& c = GetParam();
  const std::string root = MakePack(c.levels);
  const int count = static_cast<int>(c.levels.size()) + (c.failingLevel >= static_cast<int>(c.levels.size()) ? 1 : 0);
  ProgramRun r = Autoplay(count, DataAtLevel(0), {"--seed", "3", "--assets", root});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(count) + 1) << r.out;
  for (int k = 0; k < count; ++k) {
    const std::string& line = r.lines[static_cast<std::size_t>(k)];
    Fields m;
    int level = -1;
    ASSERT_TRUE(LevelLine(line, m) && Number(m, "level", level)) << line;
    EXPECT_EQ(level, k) << line;
    if (k == c.failingLevel) {
      EXPECT_EQ(m["result"], "failed") << line;
      EXPECT_NE(line.find(std::string("reason=") + c.reason), std::string::npos) << line;
    } else {
      EXPECT_EQ(m["result"], "ok") << line;
    }
  }
  Fields s;
  ASSERT_TRUE(SummaryLine(r.lines.back(), s)) << r.lines.back();
  EXPECT_EQ(s["failed"], "1");
}

INSTANTIATE_TEST_SUITE_P(Packs, BrokenPack,
                         ::testing::Values(
                             // A missing file leaves a board with nothing to find.
                             BrokenCase{"missing_file", {"12,34", "56"}, 2, "no-targets"},
                             // Nothing usable in the file: no board to play either.
                             BrokenCase{"only_bad_entries", {"12,34", "ab,12345678901234567", "56"}, 1, "no-targets"},
                             BrokenCase{"empty_file", {"", "56"}, 0, "no-targets"}),
                         [](const ::testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.what); });
