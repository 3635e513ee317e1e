// The platform services: random source, settings store, assets, log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

TEST(Random, RangeIsHalfOpenAndCoversEveryValue) {
  eng::Random r(42);
  std::set<int> seen;
  for (int k = 0; k < 2000; ++k) {
    const int v = r.Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(0, 1), 0);
}

TEST(Random, SameSeedSameSequence) {
  eng::Random a(9), b(9), c(10);
  bool differs = false;
  for (int k = 0; k < 100; ++k) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(SettingsStore, ParseAcceptsItsOwnFormAndRejectsDamage) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"", true},
      {"TOTAL_COIN=400\nRQ_CURR_LEVEL=3\n", true},
      {"A=-2147483648\n", true},
      {"A=1\n\n", true},
      {"A=1", false},              // cut short before its line feed
      {"A=\n", false},             // no value
      {"=5\n", false},             // no key
      {"A=12x\n", false},          // not a number
      {"A=99999999999\n", false},  // beyond 32 bits
      {"garbage\n", false},
      {"A=1\n\x01\x02\x03", false},
  };
  for (const Case& c : cases) {
    std::map<std::string, int> out;
    EXPECT_EQ(eng::SettingsStore::Parse(c.text, out), c.ok) << c.text;
  }
}

TEST(SettingsStore, FlushWritesAFileThatReadsBack) {
  const std::string dir = MakeTempDir();
  eng::Log log;
  log.SetEcho(false);
  {
    eng::SettingsStore s(dir + "/p.store", log);
    EXPECT_FALSE(s.HasKey("TOTAL_COIN"));
    EXPECT_EQ(s.GetInt("TOTAL_COIN"), 0);
    s.SetInt("TOTAL_COIN", 550);
    s.SetInt("RQ_CURR_LEVEL", 1000);
    EXPECT_TRUE(s.Flush());
  }
  eng::SettingsStore again(dir + "/p.store", log);
  EXPECT_EQ(again.GetInt("TOTAL_COIN"), 550);
  EXPECT_EQ(again.GetInt("RQ_CURR_LEVEL"), 1000);
  EXPECT_FALSE(fs::exists(dir + "/p.store.tmp"));
  EXPECT_TRUE(log.AllLines().empty());
}

TEST(SettingsStore, DamagedFileIsReportedMovedAsideAndNotOverwritten) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/p.store";
  std::ofstream(path) << "TOTAL_COIN=4\x01garbage";
  eng::Log log;
  log.SetEcho(false);
  eng::SettingsStore s(path, log);
  EXPECT_TRUE(s.values().empty());
  ASSERT_EQ(log.AllLines().size(), 1u);
  EXPECT_NE(log.AllLines()[0].find("ERROR: "), std::string::npos);
  EXPECT_NE(log.AllLines()[0].find(path), std::string::npos);
  int aside = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find("p.store.corrupt-") == 0) {
      ++aside;
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "TOTAL_COIN=4\x01garbage");
    }
  EXPECT_EQ(aside, 1);
  s.SetInt("TOTAL_COIN", 7);
  EXPECT_TRUE(s.Flush());
}

TEST(SettingsStore, UnwritableStoreLogsAnErrorAndKeepsValuesInMemory) {
  eng::Log log;
  log.SetEcho(false);
  eng::SettingsStore s("/nonexistent-folder/deeper/p.store", log);
  s.SetInt("A", 3);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(s.GetInt("A"), 3);
  ASSERT_EQ(log.AllLines().size(), 1u);
  EXPECT_EQ(log.AllLines()[0].rfind("ERROR: cannot write the settings store", 0), 0u);
}

TEST(Assets, ReadsTextUnderItsRootOnly) {
  const std::string dir = MakeTempDir();
  fs::create_directories(dir + "/Data");
  std::ofstream(dir + "/Data/lst_0.txt") << "12,34\n";
  std::ofstream(dir + "/secret.txt") << "x";
  eng::Assets a(dir + "/Data");
  EXPECT_EQ(a.LoadText("lst_0").value_or(""), "12,34\n");
  EXPECT_FALSE(a.LoadText("lst_1").has_value());
  for (const char* bad : {"../secret", "/etc/passwd", "a/../../secret", ""}) EXPECT_FALSE(a.LoadText(bad)) << bad;
}

TEST(Log, PrefixesLevelsAndHandsOutLinesOnce) {
  eng::Log log;
  log.SetEcho(false);
  log.Info("Rnd succeeded.");
  log.Warn("w");
  log.Error("e");
  EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{"INFO: Rnd succeeded.", "WARN: w", "ERROR: e"}));
  EXPECT_TRUE(log.TakeLines().empty());
  EXPECT_TRUE(log.Contains("INFO: Rnd succeeded."));
}

}  // namespace
