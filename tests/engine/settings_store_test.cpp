// The settings store: its stored form, its commits, and the file it keeps on
// desktop (what a kill, a damaged file, a planted link or a second game on
// the same folder must not cost the player).
#include "engine/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/memory_store_backend.h"
#include "frontend/posix/file_store_backend.h"
#include "frontend/posix/read_file.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<fs::path> AsideFiles(const std::string& dir, const std::string& base = "p.store") {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(base + ".corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

struct QuietLog : eng::Log {
  QuietLog() { SetEcho(false); }
};

eng::SettingsStore FileStore(const std::string& path, eng::Log& log) {
  return eng::SettingsStore(std::make_unique<eng::FileStoreBackend>(path), log);
}

TEST(SettingsStore, ParseKeepsEveryGoodLine) {
  using Values = std::map<std::string, int>;
  struct Case {
    std::string text;
    bool whole;
    Values values;
  };
  const Case cases[] = {
      {"", true, {}},
      {"TOTAL_COIN=400\nRQ_CURR_LEVEL=3\n", true, {{"TOTAL_COIN", 400}, {"RQ_CURR_LEVEL", 3}}},
      {"A=-2147483648\nB=2147483647\n", true, {{"A", -2147483648}, {"B", 2147483647}}},
      {"A=1\n\n", true, {{"A", 1}}},
      // What an editor or another system makes of the file.
      {"A=1\r\nB=2\r\n", true, {{"A", 1}, {"B", 2}}},
      {"\xEF\xBB\xBF"
       "A=1\nB=2\n",
       true,
       {{"A", 1}, {"B", 2}}},
      {"A=1\nB=2", true, {{"A", 1}, {"B", 2}}},
      // One bad line costs that line only.
      {"TOTAL_COIN=5000\nREWARD_COUNT=99999999999\nRQ_CURR_LEVEL=40\n",
       false,
       {{"TOTAL_COIN", 5000}, {"RQ_CURR_LEVEL", 40}}},
      {"TOTAL_COIN=5000\nK\x01"
       "EY=3\nRQ_CURR_LEVEL=40\n",
       false,
       {{"TOTAL_COIN", 5000}, {"RQ_CURR_LEVEL", 40}}},
      {"A=\nB=2\n", false, {{"B", 2}}},
      {"=5\nB=2\n", false, {{"B", 2}}},
      {"A=12x\nB= 2\nC=3\n", false, {{"C", 3}}},
      {"garbage\nA=1\n\x01\x02\x03", false, {{"A", 1}}},
  };
  for (const Case& c : cases) {
    Values out;
    EXPECT_EQ(eng::SettingsStore::Parse(c.text, out), c.whole) << c.text;
    EXPECT_EQ(out, c.values) << c.text;
  }
}

// A key written twice (a hand-edited file) is what its last line says, an
// integer or a text: never both.
TEST(SettingsStore, ParseKeepsTheLastLineOfAKeyWhateverItsKind) {
  struct Case {
    std::string text;
    std::map<std::string, int> values;
    std::map<std::string, std::string> texts;
  };
  const Case cases[] = {
      {"K=\"ab\"\nK=5\n", {{"K", 5}}, {}},
      {"K=5\nK=\"ab\"\n", {}, {{"K", "ab"}}},
      {"K=\"ab\"\nK=\"cd\"\nJ=1\n", {{"J", 1}}, {{"K", "cd"}}},
  };
  for (const Case& c : cases) {
    std::map<std::string, int> values;
    std::map<std::string, std::string> texts;
    EXPECT_TRUE(eng::SettingsStore::Parse(c.text, values, &texts)) << c.text;
    EXPECT_EQ(values, c.values) << c.text;
    EXPECT_EQ(texts, c.texts) << c.text;
  }
}

TEST(SettingsStore, RefusesKeysItsFileCannotHold) {
  QuietLog log;
  eng::SettingsStore s(log);
  for (const std::string& bad :
       std::vector<std::string>{"", "A=B", "K\x01Y", "K\nY", "K\rY", "K\xC3\xA9Y", std::string("K\0Y", 3)}) {
    EXPECT_FALSE(eng::SettingsStore::IsValidKey(bad));
    EXPECT_FALSE(s.SetInt(bad, 1));
    EXPECT_FALSE(s.Commit({{"GOOD", 1}, {bad, 2}}));
  }
  EXPECT_TRUE(s.values().empty());  // a refused commit changes nothing
  EXPECT_TRUE(s.SetInt("TOTAL_COIN", 1));
  EXPECT_TRUE(s.SetInt("a key with spaces", 1));
}

// The file store reads back at most 1 MiB: no key, and no number of keys,
// may make the store write what it would refuse to read.
TEST(SettingsStore, RefusesKeysItCouldNotReadBack) {
  QuietLog log;
  eng::SettingsStore s(log);
  EXPECT_TRUE(s.SetInt(std::string(eng::SettingsStore::kMaxKeyBytes, 'K'), 1));
  EXPECT_FALSE(s.SetInt(std::string(eng::SettingsStore::kMaxKeyBytes + 1, 'K'), 1));
  EXPECT_FALSE(s.SetInt(std::string(2u << 20, 'K'), 1));
  // Many long keys: the first that would pass the bound is refused, and the
  // stored text stays readable.
  int taken = 0;
  for (int k = 0; k < 2000; ++k) {
    std::string key = std::to_string(k) + std::string(1000, 'x');
    if (!s.SetInt(key, -2147483647 - 1)) break;
    ++taken;
  }
  EXPECT_GT(taken, 900);
  EXPECT_LT(taken, 2000);
  EXPECT_LE(eng::SettingsStore::Serialize(s.values()).size(), eng::kMaxReadBytes);
  EXPECT_FALSE(s.Commit({{"ONE MORE " + std::string(1000, 'y'), 1}}));
  EXPECT_TRUE(s.SetInt("1" + std::string(1000, 'x'), 5));  // a key it holds can still change
}

TEST(SettingsStore, CommitWritesSeveralValuesInOneSave) {
  QuietLog log;
  auto backend = std::make_unique<eng::MemoryStoreBackend>("REWARD_COUNT=5\nTOTAL_COIN=100\n");
  eng::MemoryStoreBackend& mem = *backend;
  eng::SettingsStore s(std::move(backend), log);
  ASSERT_TRUE(s.Commit({{"REWARD_COUNT", 6}, {"TOTAL_COIN", 500}}));
  ASSERT_EQ(mem.saves.size(), 1u);
  EXPECT_EQ(mem.saves[0], "REWARD_COUNT=6\nTOTAL_COIN=500\n");

  // A failed save is reported and leaves the stored text as it was.
  mem.onSave = [](const std::string&, std::string& e) {
    e = "disk full";
    return false;
  };
  EXPECT_FALSE(s.Commit({{"REWARD_COUNT", 7}, {"TOTAL_COIN", 900}}));
  EXPECT_EQ(*mem.text(), "REWARD_COUNT=6\nTOTAL_COIN=500\n");
  EXPECT_EQ(s.GetInt("TOTAL_COIN"), 900);
  EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"ERROR: cannot write the settings store (memory): disk full"});
}

TEST(SettingsStore, AChangeOfIntegersAndTextsIsOneSaveAndReadsBack) {
  QuietLog log;
  auto backend = std::make_unique<eng::MemoryStoreBackend>("TOTAL_COIN=550\nBOARD=\"v1 a;b\"\n");
  eng::MemoryStoreBackend& mem = *backend;
  eng::SettingsStore s(std::move(backend), log);
  ASSERT_NE(s.GetText("BOARD"), nullptr);
  EXPECT_EQ(*s.GetText("BOARD"), "v1 a;b");
  EXPECT_EQ(s.values().count("BOARD"), 0u);  // the dump's integers stay integers

  ASSERT_TRUE(s.Commit(eng::SettingsStore::Change{}.SetInt("TOTAL_COIN", 400).SetText("BOARD", "v1 c")));
  ASSERT_TRUE(s.Commit(eng::SettingsStore::Change{}.SetInt("RQ_CURR_LEVEL", 3).Erase("BOARD")));
  EXPECT_EQ(mem.saves,
            (std::vector<std::string>{"TOTAL_COIN=400\nBOARD=\"v1 c\"\n", "RQ_CURR_LEVEL=3\nTOTAL_COIN=400\n"}));

  // A text the stored form cannot hold (a quote, a line end) changes nothing.
  for (const std::string& bad :
       {std::string("a\"b"), std::string("a\nb"), std::string(eng::SettingsStore::kMaxText + 1, 'x')})
    EXPECT_FALSE(s.Commit(eng::SettingsStore::Change{}.SetInt("TOTAL_COIN", 1).SetText("BOARD", bad)));
  EXPECT_EQ(s.GetInt("TOTAL_COIN"), 400);
  EXPECT_EQ(mem.saves.size(), 2u);

  // Texts read back through the stored form; a damaged text line is a
  // damaged line.
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
  EXPECT_TRUE(eng::SettingsStore::Parse("A=1\nB=\"x y\"\nA=\"z\"\n", ints, &texts));
  EXPECT_TRUE(ints.empty());
  EXPECT_EQ(texts, (std::map<std::string, std::string>{{"A", "z"}, {"B", "x y"}}));
  EXPECT_FALSE(eng::SettingsStore::Parse("B=\"x\nC=2\n", ints, &texts));
  EXPECT_EQ(ints, (std::map<std::string, int>{{"C", 2}}));
}

// A backend whose text cannot be read nor moved out of the way.
struct StuckBackend : eng::MemoryStoreBackend {
  eng::StoreLoad Load() override { return {eng::StoreLoad::Kind::Unreadable, "", "Permission denied"}; }
  bool SetAside(std::string&, std::string& error) override {
    error = "Read-only file system";
    return false;
  }
};

TEST(SettingsStore, AStoreThatCanBeNeitherReadNorSetAsideIsNeverWritten) {
  QuietLog log;
  auto backend = std::make_unique<StuckBackend>();
  StuckBackend& stuck = *backend;
  eng::SettingsStore s(std::move(backend), log);
  EXPECT_FALSE(s.writable());
  s.SetInt("TOTAL_COIN", 1);
  EXPECT_FALSE(s.Flush());
  EXPECT_FALSE(s.Commit({{"TOTAL_COIN", 2}}));
  EXPECT_TRUE(stuck.saves.empty());
  const auto lines = log.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Permission denied"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("saves nothing"), std::string::npos) << lines[0];
}

// A backend whose damaged text fills its room: no copy fits beside it.
struct FullBackend : eng::MemoryStoreBackend {
  using MemoryStoreBackend::MemoryStoreBackend;
  bool SetAside(std::string&, std::string& error) override {
    error = "QuotaExceededError";
    return false;
  }
  bool MayReplaceUnkept() const override { return true; }
};

TEST(SettingsStore, ADamagedStoreWithNoRoomForItsCopyIsReplacedByItsGoodValues) {
  QuietLog log;
  auto backend = std::make_unique<FullBackend>("TOTAL_COIN=999\nRQ_CURR_LEVEL=41\n" + std::string(4096, 'x'));
  FullBackend& full = *backend;
  eng::SettingsStore s(std::move(backend), log);
  EXPECT_TRUE(s.writable());
  EXPECT_EQ(s.GetInt("RQ_CURR_LEVEL"), 41);
  ASSERT_EQ(full.saves.size(), 1u);  // saving works again at once
  EXPECT_EQ(full.saves[0], "RQ_CURR_LEVEL=41\nTOTAL_COIN=999\n");
  const auto lines = log.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no room to keep it aside (QuotaExceededError)"), std::string::npos) << lines[0];
  EXPECT_TRUE(s.Commit({{"TOTAL_COIN", 1000}}));
  EXPECT_EQ(full.saves.size(), 2u);
}

// A text of the longest kind is stored and read back; one more is refused.
TEST(SettingsStore, TheLongestTextIsKept) {
  QuietLog log;
  auto backend = std::make_unique<eng::MemoryStoreBackend>();
  eng::MemoryStoreBackend& mem = *backend;
  eng::SettingsStore s(std::move(backend), log);
  const std::string longest(eng::SettingsStore::kMaxText, 'x');
  ASSERT_TRUE(s.Commit(eng::SettingsStore::Change{}.SetText("BOARD", longest)));
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
  EXPECT_TRUE(eng::SettingsStore::Parse(mem.saves.back(), ints, &texts));
  EXPECT_EQ(texts["BOARD"], longest);
  EXPECT_FALSE(s.Commit(eng::SettingsStore::Change{}.SetText("BOARD", longest + "x")));
}

// A backend that reads but cannot keep a copy.
struct NoCopyBackend : eng::MemoryStoreBackend {
  using MemoryStoreBackend::MemoryStoreBackend;
  bool SetAside(std::string&, std::string& error) override {
    ++tries;
    error = "Read-only file system";
    return false;
  }
  int tries = 0;
};

// Setting a value aside keeps the whole text as it was, and the live store
// goes on without the value, whether or not the copy could be made.
TEST(SettingsStore, SetAsideCopiesTheStoreAndAppliesItsChangeEitherWay) {
  const std::string stored = "TOTAL_COIN=5\nBOARD=\"v1 x\"\n";
  {
    QuietLog log;
    auto backend = std::make_unique<eng::MemoryStoreBackend>(stored);
    eng::MemoryStoreBackend& mem = *backend;
    eng::SettingsStore s(std::move(backend), log);
    std::string where, error;
    EXPECT_TRUE(s.SetAside(eng::SettingsStore::Change{}.Erase("BOARD"), where, error)) << error;
    EXPECT_EQ(where, "(memory aside)");
    EXPECT_EQ(mem.aside, std::vector<std::string>{stored});
    EXPECT_EQ(mem.saves, std::vector<std::string>{"TOTAL_COIN=5\n"});
    EXPECT_EQ(s.GetText("BOARD"), nullptr);
  }
  {
    QuietLog log;
    auto backend = std::make_unique<NoCopyBackend>(stored);
    NoCopyBackend& mem = *backend;
    eng::SettingsStore s(std::move(backend), log);
    std::string where, error;
    EXPECT_FALSE(s.SetAside(eng::SettingsStore::Change{}.Erase("BOARD"), where, error));
    EXPECT_EQ(error, "Read-only file system");
    EXPECT_EQ(mem.saves, std::vector<std::string>{"TOTAL_COIN=5\n"});
    EXPECT_EQ(s.GetText("BOARD"), nullptr);
  }
  {
    // A run that saves nothing does not even try.
    QuietLog log;
    auto backend = std::make_unique<StuckBackend>();
    StuckBackend& stuck = *backend;
    eng::SettingsStore s(std::move(backend), log);
    std::string where, error;
    EXPECT_FALSE(s.SetAside(eng::SettingsStore::Change{}.Erase("BOARD"), where, error));
    EXPECT_EQ(error, "this run saves nothing");
    EXPECT_TRUE(stuck.saves.empty());
  }
}

TEST(FileStore, SavesReadBackAndLeaveNoTemporaryFile) {
  const std::string dir = MakeTempDir();
  QuietLog log;
  {
    eng::SettingsStore s = FileStore(dir + "/p.store", log);
    EXPECT_FALSE(s.HasKey("TOTAL_COIN"));
    s.SetInt("TOTAL_COIN", 550);
    s.SetInt("RQ_CURR_LEVEL", 1000);
    EXPECT_TRUE(s.Flush());
    EXPECT_TRUE(s.Commit({{"TOTAL_COIN", 950}, {"REWARD_COUNT", 1}}));
  }
  eng::SettingsStore again = FileStore(dir + "/p.store", log);
  EXPECT_EQ(again.values(),
            (std::map<std::string, int>{{"TOTAL_COIN", 950}, {"RQ_CURR_LEVEL", 1000}, {"REWARD_COUNT", 1}}));
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"p.store"});
  EXPECT_TRUE(log.AllLines().empty());
}

TEST(FileStore, DamagedFileKeepsItsGoodLinesAndIsSetAsideWhole) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/p.store";
  const std::string damaged = "TOTAL_COIN=5000\nREWARD_COUNT=99999999999\nRQ_CURR_LEVEL=40\n";
  std::ofstream(path, std::ios::binary) << damaged;
  QuietLog log;
  eng::SettingsStore s = FileStore(path, log);
  EXPECT_EQ(s.values(), (std::map<std::string, int>{{"TOTAL_COIN", 5000}, {"RQ_CURR_LEVEL", 40}}));
  const auto lines = log.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("ERROR: the settings store " + path + " is damaged", 0), 0u) << lines[0];
  const auto aside = AsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Slurp(aside[0]), damaged);
  EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
  // The good lines are on disk already, before any write of the game.
  EXPECT_EQ(Slurp(path), "RQ_CURR_LEVEL=40\nTOTAL_COIN=5000\n");
}

// Where the good values cannot be written back (a full disk), each start sets
// the damaged file aside again: only the newest few copies are kept.
TEST(FileStore, OnlyTheNewestCopiesSetAsideAreKept) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/p.store";
  std::ofstream(path, std::ios::binary) << "damaged";
  std::ofstream(dir + "/other.corrupt-1") << "not ours";
  eng::FileStoreBackend backend(path);
  std::vector<std::string> made;
  for (int k = 0; k < 8; ++k) {
    std::string where, error;
    ASSERT_TRUE(backend.SetAside(where, error)) << error;
    made.push_back(where);
  }
  const auto aside = AsideFiles(dir);
  EXPECT_EQ(aside.size(), 5u);
  for (std::size_t k = 0; k < made.size(); ++k) EXPECT_EQ(fs::exists(made[k]), k >= 3) << made[k];
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(dir + "/other.corrupt-1"));
}

TEST(FileStore, SomethingOtherThanAFileIsNamedSetAsideAndReplaced) {
  struct Case {
    const char* what;
    const char* says;
  };
  for (const Case c :
       {Case{"folder", "a folder, not a file"}, Case{"fifo", "a pipe, not a file"}, Case{"huge", "too big"}}) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/p.store";
    const std::string what = c.what;
    if (what == "folder") {
      fs::create_directory(path);
    } else if (what == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else {
      std::ofstream(path) << std::string(2 << 20, '\n');
    }
    QuietLog log;
    eng::SettingsStore s = FileStore(path, log);  // must not block on the pipe
    const auto lines = log.TakeLines();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_EQ(AsideFiles(dir).size(), 1u) << c.what;
    s.SetInt("TOTAL_COIN", 7);
    EXPECT_TRUE(s.Flush()) << c.what;
    EXPECT_EQ(Slurp(path), "TOTAL_COIN=7\n") << c.what;
  }
}

// As a player would be: not root, so that mode 000 really cannot be read.
TEST(FileStore, UnreadableStoreIsSetAsideNotOverwritten) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/p.store";
  std::ofstream(path) << "TOTAL_COIN=5000\nRQ_CURR_LEVEL=40\n";
  const uid_t nobody = 65534;
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
  }
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
    QuietLog log;
    eng::SettingsStore s = FileStore(path, log);
    const bool said = log.AllLines().size() == 1 && log.AllLines()[0].find("cannot read") != std::string::npos &&
                      log.AllLines()[0].find("Permission denied") != std::string::npos;
    s.SetInt("TOTAL_COIN", 10);
    s.Flush();
    _exit(said ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const auto aside = AsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  chmod(aside[0].c_str(), 0644);
  EXPECT_EQ(Slurp(aside[0]), "TOTAL_COIN=5000\nRQ_CURR_LEVEL=40\n");
}

TEST(FileStore, APlantedLinkIsNeverWrittenThrough) {
  const std::string dir = MakeTempDir();
  const std::string victim = dir + "/victim";
  std::ofstream(victim) << "precious\n";
  // Every name a temporary file could once have had.
  fs::create_symlink(victim, dir + "/p.store.tmp");
  for (int k = 0; k < 4; ++k)
    fs::create_symlink(victim, dir + "/p.store.tmp-" + std::to_string(getpid()) + "-" + std::to_string(k));
  QuietLog log;
  eng::SettingsStore s = FileStore(dir + "/p.store", log);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(s.Commit({{"TOTAL_COIN", k}}));
  EXPECT_EQ(Slurp(victim), "precious\n");
  EXPECT_EQ(Slurp(dir + "/p.store"), "TOTAL_COIN=3\n");
}

TEST(FileStore, TheRenameErrorIsTheRealOne) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/p.store";
  QuietLog log;
  eng::SettingsStore s = FileStore(path, log);
  fs::create_directories(path + "/in-the-way");  // the rename cannot replace a folder
  s.SetInt("A", 1);
  EXPECT_FALSE(s.Flush());
  const auto lines = log.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("ERROR: cannot write the settings store " + path + ": ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Is a directory"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("Success"), std::string::npos) << lines[0];
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST(FileStore, UnwritableFolderIsReportedAndValuesStayInMemory) {
  QuietLog log;
  eng::SettingsStore s = FileStore("/nonexistent-folder/deeper/p.store", log);
  s.SetInt("A", 3);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(s.GetInt("A"), 3);
  ASSERT_EQ(log.AllLines().size(), 1u);
  EXPECT_EQ(log.AllLines()[0].rfind("ERROR: cannot write the settings store", 0), 0u);
}

TEST(FileStore, OneGameAtATimePerFolder) {
  const std::string dir = MakeTempDir();
  std::ofstream(dir + "/p.store.tmp-99-0") << "left by a killed game";
  eng::FileStoreBackend first(dir + "/p.store");
  std::string error;
  using Lock = eng::FileStoreBackend::LockResult;
  ASSERT_EQ(first.Lock(error), Lock::Held) << error;
  EXPECT_FALSE(fs::exists(dir + "/p.store.tmp-99-0"));
  {
    eng::FileStoreBackend second(dir + "/p.store");
    EXPECT_EQ(second.Lock(error), Lock::InUse);
    EXPECT_NE(error.find(dir), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
  }
  // The lock goes with its holder.
  const std::string other = MakeTempDir();
  eng::FileStoreBackend elsewhere(other + "/p.store");
  EXPECT_EQ(elsewhere.Lock(error), Lock::Held);
}

}  // namespace
