// The saved progress survives the game being killed at any moment: the real
// binary writes store values in a loop and is killed with SIGKILL, again and
// again, at random points; every time the store file must read back whole
// and hold the last write that had returned, or a later one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings_store.h"
#include "tests/crash/kill_child.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWritesPerRun = 400;

std::string ReadFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The state of the file after each write of a run, in order: 0 is what the
// run started with; write 2k-1 stores TOTAL_COIN = base + k, write 2k
// REWARD_COUNT = base + k.
int WriteIndexOf(const std::map<std::string, int>& file, const std::map<std::string, int>& before, int base) {
  if (file == before) return 0;
  auto coin = file.find("TOTAL_COIN");
  if (coin == file.end()) return -1;
  const int k = coin->second - base;
  if (k < 1 || k > kWritesPerRun) return -1;
  auto reward = file.find("REWARD_COUNT");
  auto rewardBefore = before.find("REWARD_COUNT");
  const bool rewardAtK = reward != file.end() && reward->second == base + k;
  bool rewardBeforeK = false;
  if (k == 1)
    rewardBeforeK = (reward == file.end()) == (rewardBefore == before.end()) &&
                    (reward == file.end() || reward->second == rewardBefore->second);
  else
    rewardBeforeK = reward != file.end() && reward->second == base + k - 1;
  if (file.size() != 2 && !(k == 1 && rewardBeforeK && file.size() == 1)) return -1;
  if (rewardAtK) return 2 * k;
  if (rewardBeforeK) return 2 * k - 1;
  return -1;
}

}  // namespace

TEST(StoreKill, EveryKillLeavesAWholeStoreWithTheLastReturnedWrite) {
  const std::string dir = MakeTempDir();
  const std::string data = dir + "/data";
  const std::string storePath = data + "/progress.store";
  std::mt19937 rng(20240611);
  std::map<std::string, int> before;  // the file as the previous run left it
  int base = 0;
  int killsAfterWrites = 0;
  const int trials = KillRounds(300);
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Each run counts on from where the file stands, so every value is new.
    std::ostringstream script;
    for (int k = 1; k <= kWritesPerRun; ++k)
      script << "store TOTAL_COIN " << base + k << "\nstore REWARD_COUNT " << base + k << "\ndump\n";
    const std::string scriptPath = dir + "/writes.script";
    std::ofstream(scriptPath, std::ios::binary | std::ios::trunc) << script.str();

    // Kill after a random number of confirmed writes (none: during start-up),
    // a random moment later.
    Child child(scriptPath, data);
    ASSERT_TRUE(child.started());
    KillAtARandomMoment(child, rng, 12, 4000);

    // Writes whose dump came out had returned.
    int confirmed = 0;
    for (const std::string& line : child.Lines()) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << line;
      ASSERT_EQ(j["store"]["TOTAL_COIN"], base + confirmed + 1) << line;
      ++confirmed;
    }
    if (confirmed > 0) ++killsAfterWrites;

    std::map<std::string, int> file;
    if (fs::exists(storePath)) {
      const std::string text = ReadFile(storePath);
      ASSERT_TRUE(text.empty() || text.back() == '\n') << "store cut short:\n" << text;
      ASSERT_TRUE(eng::SettingsStore::Parse(text, file)) << "store damaged:\n" << text;
    }
    const int at = WriteIndexOf(file, before, base);
    ASSERT_GE(at, 0) << "the store holds a state no write produced:\n" << ReadFile(storePath);
    // Dump k follows write 2k; at most the two writes after the last dump can
    // have gone through unseen.
    EXPECT_GE(at, 2 * confirmed);
    EXPECT_LE(at, 2 * confirmed + 2);
    for (const auto& e : fs::directory_iterator(data))
      ASSERT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << "the store was set aside";

    before = file;
    if (auto it = file.find("TOTAL_COIN"); it != file.end()) base = it->second;
  }
  // Some kills must have come after writes, or the test proved little.
  EXPECT_GT(killsAfterWrites, trials / 3);

  // The game itself reads what was left, without complaint.
  ScriptRun r = RunNumtrail("dump\n", {"--data", data});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_FALSE(r.ErrHas("settings store")) << r.err;
  for (const auto& [k, v] : before) EXPECT_EQ(r.dumps[0]["store"][k], v) << k;
  fs::remove_all(dir);
}

// A reward is counted and paid in one write: however a run of grants is cut
// short, the coins are always 400 for every counted reward.
TEST(StoreKill, AKilledRewardIsNeverCountedWithoutItsCoins) {
  const std::string dir = MakeTempDir();
  const std::string data = dir + "/data";
  const std::string storePath = data + "/progress.store";
  std::ostringstream script;
  script << "frames 2\nclick btnPlay\nwait 0.5\n";
  for (int k = 0; k < 200; ++k)
    script << "call GameFace.MoreCoinRequest\nwait 0.2\nads A ready on\nclick btnOK\nwait 0.2\n"
              "ads A finish finished\nframes 1\ndump\n";
  const std::string scriptPath = dir + "/grants.script";
  std::ofstream(scriptPath, std::ios::binary) << script.str();
  std::mt19937 rng(20241230);
  int grants = 0;
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Child child(scriptPath, data);
    ASSERT_TRUE(child.started());
    KillAtARandomMoment(child, rng, 3, 3000);
    std::map<std::string, int> file;
    if (fs::exists(storePath)) {
      ASSERT_TRUE(eng::SettingsStore::Parse(ReadFile(storePath), file)) << ReadFile(storePath);
    }
    const int count = file.count("REWARD_COUNT") ? file["REWARD_COUNT"] : 0;
    const int coins = file.count("TOTAL_COIN") ? file["TOTAL_COIN"] : 0;
    ASSERT_EQ(coins, 400 * count) << ReadFile(storePath);
    grants = count;
  }
  EXPECT_GT(grants, 100);  // the kills came during grants, not only before them
  fs::remove_all(dir);
}
