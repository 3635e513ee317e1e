#pragma once
#include <optional>
#include <string>

// Whoever holds the board in progress: asked for it at every commit, so that
// the board on disk always goes with the coins and the level beside it.
class BoardKeeper {
 public:
  virtual ~BoardKeeper() = default;
  // The board as it stands, in the kept form; nothing while it is not at rest
  // (not built yet, a trace or a miss under way, the level complete), and then
  // the kept board stays as it was.
  virtual std::optional<std::string> KeptBoardNow() const = 0;
};

// The player's progress: the coin balance, the rewards granted, the level to
// play and the board in progress. It is the only writer of these; every
// operation is one commit of the store, so a kill at any moment leaves all of
// an operation or none of it.
class Progress {
 public:
  static inline const std::string KEY_CURR_LEVEL = "RQ_CURR_LEVEL";
  static inline const std::string KEY_KEPT_BOARD = "KEPT_BOARD";

  static int Coins();
  static int Rewards();
  // The stored index as it is (callers clamp it to the level range).
  static int StoredLevel();

  // A rewarded video was watched: one more reward and COIN_REWARD coins.
  static bool GrantReward();
  // A hint was bought: COIN_PER_HINT coins less, with the board that shows it.
  static bool SpendOnHint();
  // The board changed (a match, a reveal): keep it as it stands now.
  static bool KeepBoard();
  // The level is complete: the next index (none after the last level) is
  // stored and the board is dropped, together.
  static bool AdvanceLevel(std::optional<int> next);
  // A fresh board is asked for: the kept one goes.
  static bool Restart();

  // The kept board's text, if any.
  static std::optional<std::string> KeptBoard();
  // The kept board read but cannot be used: the store is kept aside as a
  // damaged store is, the board dropped, and one line says so.
  static void SetAsideKeptBoard(int level, const std::string& why);

  // Plain integers under other keys (the script's `store`, options).
  static int GetInt(const std::string& key);
  static bool SetInt(const std::string& key, int value);

  // The game scene registers while its board exists; null clears.
  static void SetKeeper(const BoardKeeper* keeper);
  static const BoardKeeper* Keeper();

  // Balances never wrap: they stop at the ends of the int range.
  static int AddCoins(int coins, int delta);
};
