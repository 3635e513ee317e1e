// A level in progress survives the game being killed at any moment: the real
// binary plays a level (finds, misses, rewards, paid hints, reveals) and is
// killed with SIGKILL at random moments; every restart on the same folder
// must show the board and the store as the last commit left them.
//
// Runs are deterministic for a seed, so each trial first plays its script to
// the end on a copy of the folder: that gives the state after every action.
// The killed run must then have stopped at the last action whose dump came
// out, or the one after it, and the next start must show exactly that state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/crash/kill_child.h"
#include "tests/support/board_state.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* kSeed = "11";
const std::string kStart = "frames 2\nclick btnPlay\nwait 0.5\ndump\n";

// A state after some action: the dump, with the hints bought up to then.
struct State {
  json dump;
  int hints = 0;
};

std::string Cells(const json& cells) {
  std::string s;
  for (const json& c : cells) s += " " + std::to_string(c[0].get<int>()) + " " + std::to_string(c[1].get<int>());
  return s;
}

// A script of random actions on the board `from`, each one commit at most and
// followed by a dump; `hintsAfter` gets, per dump, how many hints were bought
// up to it.
std::string PlanScript(const json& from, std::mt19937& rng, std::vector<int>& hintsAfter) {
  std::ostringstream s;
  s << kStart;
  hintsAfter = {0};
  const json& targets = from["board"]["targets"];
  std::vector<int> unfound;
  for (std::size_t k = 0; k < targets.size(); ++k)
    if (!targets[k]["found"].get<bool>()) unfound.push_back(static_cast<int>(k));
  std::shuffle(unfound.begin(), unfound.end(), rng);
  int hints = 0;
  auto dumped = [&] {
    s << "dump\n";
    hintsAfter.push_back(hints);
  };
  // Keep two targets unfound, so the level never completes; a board with
  // too few left is restarted.
  if (unfound.size() < 3) {
    s << "click btnSetting\nwait 0.2\nclick btnResetGame\nwait 0.5\n";
    dumped();
    return s.str();
  }
  std::uniform_int_distribution<int> pick(0, 9);
  for (int a = 0; a < 7; ++a) {
    const int r = pick(rng);
    if (r < 4 && unfound.size() > 2) {  // find one
      s << "trace" << Cells(targets[static_cast<std::size_t>(unfound.back())]["cells"]) << "\nframes 2\n";
      unfound.pop_back();
      dumped();
    } else if (r < 5) {  // a miss: two digits spell no target
      s << "trace 5 4 5 5\nwait 0.2\n";
      dumped();
    } else if (r < 9) {  // coins from a video, then a hint bought with them
      // Through the settings panel, as a player asks: the board takes no
      // release meanwhile, so the action is one commit.
      s << "click btnSetting\nwait 0.2\nclick btnMoreCoin\nwait 0.2\nads A ready on\nclick btnOK\nwait 0.2\n"
           "ads A finish finished\nframes 1\n";
      dumped();
      if (r < 8) {
        s << "click btnHint\nwait 0.2\nclick btnOK\nwait 0.2\n";
        ++hints;
        dumped();
      }
    } else {  // the test reveal
      s << "call GameScene.BtnTest\nframes 1\n";
      dumped();
    }
  }
  return s.str();
}

std::string Describe(const json& d) { return d["store"].dump() + " kept=" + d["kept"].dump(); }

// True when `now` (the game started anew) shows the state `was`.
bool Shows(const json& now, const State& was) {
  if (now["store"] != was.dump["store"] || now["kept"] != was.dump["kept"]) return false;
  // Without a kept board the level is built afresh: nothing to compare.
  return was.dump["kept"].is_null() || BoardState(now) == BoardState(was.dump);
}

void CopyFolder(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(to) / e.path().filename());
}

}  // namespace

TEST(BoardKill, EveryRestartShowsTheLastCommittedBoardAndCoins) {
  const std::string dir = MakeTempDir();
  const std::string data = dir + "/data";
  const std::string copy = dir + "/copy";
  fs::create_directories(data);
  // The last level: sixteen targets, room for many finds before a restart.
  ASSERT_EQ(RunNumtrail("store RQ_CURR_LEVEL 1000\n", {"--data", data}).exitCode, 0);

  std::mt19937 rng(20261230);
  std::vector<State> candidates;  // what the previous kill may have left
  int hintsBefore = 0;
  int restoredBoards = 0;
  int killsAfterActions = 0;
  const int trials = KillRounds(300);
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // The restart: what does the folder show now?
    CopyFolder(data, copy);
    ScriptRun probe = RunNumtrail(kStart, {"--data", copy, "--seed", kSeed});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    ASSERT_EQ(probe.dumps.size(), 1u);
    const json& now = probe.dumps[0];
    EXPECT_EQ(probe.err.find("ERROR"), std::string::npos) << probe.err;
    if (!candidates.empty()) {
      const State* match = nullptr;
      for (const State& c : candidates)
        if (Shows(now, c)) match = &c;
      std::string seen;
      for (const State& c : candidates) {
        seen += "\n  " + Describe(c.dump) + ", board differs in:";
        const json a = BoardState(now), b = BoardState(c.dump);
        for (auto it = a.begin(); it != a.end(); ++it)
          if (b[it.key()] != it.value()) seen += " " + it.key() + " " + it.value().dump() + " vs " + b[it.key()].dump();
      }
      ASSERT_NE(match, nullptr) << "the restart shows " << Describe(now) << "\nexpected one of:" << seen;
      hintsBefore = match->hints;
      if (!match->dump["kept"].is_null()) ++restoredBoards;
    }
    // Never paid and lost, never free; no target found twice.
    const int coins = now["store"].value("TOTAL_COIN", 0);
    const int rewards = now["store"].value("REWARD_COUNT", 0);
    EXPECT_EQ(coins, 400 * rewards - 150 * hintsBefore);
    int found = 0;
    for (const json& t : now["board"]["targets"]) found += t["found"].get<bool>() ? 1 : 0;
    EXPECT_EQ(found, now["board"]["lineGroupIndex"].get<int>());

    // The whole trial, played to its end on a copy.
    std::vector<int> hintsAfter;
    const std::string script = PlanScript(now, rng, hintsAfter);
    const std::string scriptPath = dir + "/trial.script";
    std::ofstream(scriptPath, std::ios::binary | std::ios::trunc) << script;
    CopyFolder(data, copy);
    ScriptRun whole = RunNumtrail(script, {"--data", copy, "--seed", kSeed});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_EQ(whole.dumps.size(), hintsAfter.size());

    // The same, killed at a random moment.
    Child child(scriptPath, data, kSeed);
    ASSERT_TRUE(child.started());
    KillAtARandomMoment(child, rng, static_cast<int>(hintsAfter.size()), 3000);
    const std::vector<std::string> lines = child.Lines();
    ASSERT_LE(lines.size(), whole.dumps.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const json d = json::parse(lines[k], nullptr, false);
      ASSERT_FALSE(d.is_discarded()) << lines[k];
      ASSERT_EQ(BoardState(d), BoardState(whole.dumps[k])) << "the run is not the same run, dump " << k;
    }
    candidates.clear();
    // No dump out: nothing had begun. Else the last action shown, or the
    // one after it whose dump the kill cut off.
    const std::size_t last = lines.empty() ? 0 : lines.size() - 1;
    const std::size_t end = lines.empty() ? 0 : last + 1;
    for (std::size_t k = last; k <= end && k < whole.dumps.size(); ++k)
      candidates.push_back({whole.dumps[k], hintsBefore + hintsAfter[k]});
    if (lines.size() > 1) ++killsAfterActions;
  }
  // The kills must have cut into play, and restarts must have had boards to
  // put back, or the test proved little.
  EXPECT_GT(killsAfterActions, trials / 3);
  EXPECT_GT(restoredBoards, trials / 3);
  fs::remove_all(dir);
}
