// The platform services: random source, settings store, assets, log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "frontend/posix/read_file.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

TEST(Random, RangeIsHalfOpenAndCoversEveryValue) {
  eng::Random r(42);
  std::set<int> seen;
  // With 2000 draws over ten values, missing one is very unlikely, and the fixed seed makes the
  // outcome the same on each run.
  for (int k = 0; k < 2000; ++k) {
    const int v = r.Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  // An empty range gives back its lower bound, and a range of one value can give only that value.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(0, 1), 0);
}

TEST(Random, SameSeedSameSequence) {
  eng::Random a(9), b(9), c(10);
  bool differs = false;
  for (int k = 0; k < 100; ++k) {
    // Each generator draws once per round, so all three stay in step.
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // Different seeds may agree on single draws by chance, so one difference in the 100 rounds is
    // enough.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Assets, ReadsTextUnderItsRootOnly) {
  const std::string dir = MakeTempDir();
  fs::create_directories(dir + "/Data");
  std::ofstream(dir + "/Data/lst_0.txt") << "12,34\n";
  // This file really exists one level above the root, so "../secret" must be refused for its path
  // and not because nothing is there.
  std::ofstream(dir + "/secret.txt") << "x";
  eng::Assets a(dir + "/Data");
  const eng::PosixFileReader files;
  // The reader is passed by address, so files has to be alive whenever a loads.
  a.SetReader(&files);
  // Names are given without the extension; "lst_0" reads lst_0.txt under the root.
  EXPECT_EQ(a.LoadText("lst_0").value_or(""), "12,34\n");
  EXPECT_FALSE(a.LoadText("lst_1").has_value());
  for (const char* bad : {"../secret", "/etc/passwd", "a/../../secret", ""}) EXPECT_FALSE(a.LoadText(bad)) << bad;
}

// Each way a file can be missing says what it is: a link that leads back to
// itself is a loop, not a file that is not there.
TEST(Assets, AMissingFileAndALinkLoopSayWhichTheyAre) {
  const std::string dir = MakeTempDir();
  fs::create_directories(dir + "/Data");
  // The first link points to itself; the next two point to each other, a loop of two steps. A link
  // can be made before its target exists.
  fs::create_symlink(dir + "/Data/lst_0.txt", dir + "/Data/lst_0.txt");
  fs::create_symlink(dir + "/Data/lst_2.txt", dir + "/Data/lst_1.txt");
  fs::create_symlink(dir + "/Data/lst_1.txt", dir + "/Data/lst_2.txt");
  eng::Assets a(dir + "/Data");
  const eng::PosixFileReader files;
  a.SetReader(&files);
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"lst_0", "a symbolic link loop"}, {"lst_1", "a symbolic link loop"}, {"lst_9", "no such file"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(a.LoadText(c.name, &error).has_value()) << c.name;
    EXPECT_EQ(error, dir + "/Data/" + c.name + ".txt: " + c.says) << c.name;
    const eng::FileRead r = eng::ReadRegularFile(dir + "/Data/" + c.name + ".txt");
    EXPECT_FALSE(r.ok) << c.name;
    // The reader gives the system's wording for a missing file where Assets says "no such file";
    // the loop message is the same from both.
    EXPECT_EQ(r.error, std::string(c.says) == "no such file" ? "No such file or directory" : c.says) << c.name;
  }
}

TEST(Log, PrefixesLevelsAndHandsOutLinesOnce) {
  eng::Log log;
  log.SetEcho(false);
  log.Info("Rnd succeeded.");
  log.Warn("w");
  log.Error("e");
  EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{"INFO: Rnd succeeded.", "WARN: w", "ERROR: e"}));
  // Taking the lines empties only what is waiting to be read; Contains still finds them in the
  // history.
  EXPECT_TRUE(log.TakeLines().empty());
  EXPECT_TRUE(log.Contains("INFO: Rnd succeeded."));
}

}  // namespace
