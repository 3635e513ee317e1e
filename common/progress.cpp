#include "common/progress.h"

#include <climits>

#include "common/common.h"
#include "engine/world.h"

namespace {
const BoardKeeper* g_keeper = nullptr;

eng::SettingsStore& Store() { return eng::World::Current().store(); }

// The change with the board as it stands beside it, when one is at rest.
bool CommitWithBoard(eng::SettingsStore::Change change) {
  if (g_keeper)
    if (std::optional<std::string> board = g_keeper->KeptBoardNow())
      change.SetText(Progress::KEY_KEPT_BOARD, std::move(*board));
  return Store().Commit(change);
}
}  // namespace

int Progress::AddCoins(int coins, int delta) {
  if (delta > 0 && coins > INT_MAX - delta) return INT_MAX;
  if (delta < 0 && coins < INT_MIN - delta) return INT_MIN;
  return coins + delta;
}

int Progress::Coins() { return GetInt(Common::KEY_TOTAL_COIN); }
int Progress::Rewards() { return GetInt(Common::KEY_REWARD_COUNT); }
int Progress::StoredLevel() { return GetInt(KEY_CURR_LEVEL); }

bool Progress::GrantReward() {
  const int count = Rewards();
  // A reward counted and never paid, or paid and never counted, is what a
  // kill between two writes would leave.
  return Store().Commit(eng::SettingsStore::Change{}
                            .SetInt(Common::KEY_REWARD_COUNT, count == INT_MAX ? INT_MAX : count + 1)
                            .SetInt(Common::KEY_TOTAL_COIN, AddCoins(Coins(), Common::COIN_REWARD)));
}

bool Progress::SpendOnHint() {
  // The hint on the board and its price go to disk in the same save: never
  // paid and lost, never free.
  return CommitWithBoard(
      eng::SettingsStore::Change{}.SetInt(Common::KEY_TOTAL_COIN, AddCoins(Coins(), -Common::COIN_PER_HINT)));
}

bool Progress::KeepBoard() {
  if (!g_keeper) return false;
  std::optional<std::string> board = g_keeper->KeptBoardNow();
  if (!board) return false;
  const std::string* kept = Store().GetText(KEY_KEPT_BOARD);
  if (kept && *kept == *board) return true;  // nothing new to write
  return Store().Commit(eng::SettingsStore::Change{}.SetText(KEY_KEPT_BOARD, std::move(*board)));
}

bool Progress::AdvanceLevel(std::optional<int> next) {
  eng::SettingsStore::Change change;
  if (next) change.SetInt(KEY_CURR_LEVEL, *next);
  change.Erase(KEY_KEPT_BOARD);
  return Store().Commit(change);
}

bool Progress::Restart() {
  if (!Store().GetText(KEY_KEPT_BOARD)) return true;
  return Store().Commit(eng::SettingsStore::Change{}.Erase(KEY_KEPT_BOARD));
}

std::optional<std::string> Progress::KeptBoard() {
  if (const std::string* text = Store().GetText(KEY_KEPT_BOARD)) return *text;
  return std::nullopt;
}

void Progress::SetAsideKeptBoard(int level, const std::string& why) {
  eng::World& w = eng::World::Current();
  eng::SettingsStore& store = w.store();
  std::string where, error;
  const std::string what = "the kept board of level index " + std::to_string(level) + " in " + store.backend().Name() +
                           " is unusable (" + why + ")";
  // The copy aside still holds the board; the live store goes on without it.
  const bool aside = store.SetAside(eng::SettingsStore::Change{}.Erase(KEY_KEPT_BOARD), where, error);
  if (aside)
    w.log().Error(what + "; kept it aside as " + where + "; building the level anew");
  else
    w.log().Error(what + "; could not set it aside (" + error + "); building the level anew");
}

int Progress::GetInt(const std::string& key) { return Store().GetInt(key, 0); }

bool Progress::SetInt(const std::string& key, int value) {
  return Store().Commit(eng::SettingsStore::Change{}.SetInt(key, value));
}

void Progress::SetKeeper(const BoardKeeper* keeper) { g_keeper = keeper; }
const BoardKeeper* Progress::Keeper() { return g_keeper; }
