#pragma once
#include <string>
#include <vector>

#include "common/coord.h"
#include "engine/behaviour.h"

// An empty behaviour of this game type: no fields, no operations. Scene data
// may carry it as a marker.
class ClsDefRQ : public eng::Behaviour {};

class AdPort;
class RewardReceiver;

// The kind of offer in the hint/coin panel.
enum class HintPanelType : int { Hint = 0, MoreCoin = 1 };

// The game-wide toolbox: constants, persisted integers, random integers,
// screen-bar geometry, the click sound and the advertising operations. The
// stored values belong to Progress (common/progress.h); GetInt and SetInt
// hand over to it.
struct Common {
  static constexpr float TOP_BAR_HEIGHT = 78.0f;
  static constexpr float BOT_BAR_HEIGHT = 74.0f;
  static constexpr int COIN_REWARD = 400;
  static constexpr int COIN_PER_HINT = 150;
  static inline const std::string KEY_TOTAL_COIN = "TOTAL_COIN";
  static inline const std::string KEY_REWARD_COUNT = "REWARD_COUNT";
  // The store page opened by Rate; a configuration value (see GameConfig).
  static std::string androidURL;
  static constexpr const char* kStoreUrlKey = "store_url";
  static constexpr const char* kStoreUrlDefault = "market://details?id=com.numbertrail.game";
  // The same store page as a web address, for platforms that cannot open the
  // store's own address (a browser).
  static constexpr const char* kStoreWebUrlKey = "store_web_url";
  static constexpr const char* kStoreWebUrlDefault = "https://numbertrail.example/store";

  // ---- persisted integers ----
  static int GetInt(const std::string& key);
  static void SetInt(const std::string& key, int value);

  // ---- random ----
  static int RndInt(int min, int max);
  static void MessLst(std::vector<Coord>& list, float fraction);

  // ---- screen bars ----
  static float GetBotYInGame();
  static float GetTopYExtraInGame(float extra);
  static float GetTopYInGame();

  // ---- sound ----
  static void PlayClick();
  static void CellTouchSound();
  static void TouchSound();
  static void RightSound();

  // ---- advertising: handed to the ads room's port (common/ad_port.h) ----
  static void SetAdPort(AdPort* port);
  static void SetRewardReceiver(RewardReceiver* receiver);
  static RewardReceiver* GetRewardReceiver();
  static void CreateAds();
  static void CheckRewards();
  static void ShowAds();
  static void CallReward();
  static void RewardSuccess();
  static void RewardFail();
  static void ShowBanner();
  static void HideBanner();
  static void Rate();
};
