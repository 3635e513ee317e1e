// The advertising operations of Common: the only way the rest of the game
// touches ads. All run on the main thread.
#include <climits>

#include "ads/ad_config.h"
#include "ads/full_ads_double.h"
#include "ads/network_banner.h"
#include "ads/network_reward_ads.h"
#include "ads/reward_ads.h"
#include "board/game_scene.h"
#include "common/common.h"
#include "common/game_config.h"
#include "engine/world.h"

namespace {
bool RewardBReady() {
  const NetworkRewardAds* b = NetworkRewardAds::Inst;
  return b && b->rewardedAd && b->rewardedAd->IsLoaded();
}
bool RewardAReady() { return RewardAds::Inst && RewardAds::Inst->IsRewardAvailable(); }
}  // namespace

void Common::CreateAds() {
  FullAdsDouble* ads = FullAdsDouble::Inst;
  if (!ads) return;
  // A slot still loading counts as not available and is asked again.
  const int n = ads->GetInterAdsNum();
  for (int i = 0; i < n; ++i)
    if (!ads->IsFullAdsAvailable(i)) ads->RequestFullAds(i);
}

void Common::ShowAds() {
  FullAdsDouble* ads = FullAdsDouble::Inst;
  if (!ads) return;
  const int n = ads->GetInterAdsNum();
  for (int i = 0; i < n; ++i)
    if (ads->IsInterAdsLoaded(i)) {
      ads->ShowFullAds(i);
      return;
    }
  CreateAds();
}

void Common::CheckRewards() {
  if (NetworkRewardAds* b = NetworkRewardAds::Inst; b && !(b->rewardedAd && b->rewardedAd->IsLoaded()))
    b->CreateAndLoad();
  if (RewardAds* a = RewardAds::Inst; a && !a->IsRewardAvailable()) a->ReInit();
}

void Common::CallReward() {
  if (GameScene::Inst)
    GameScene::Inst->HideBanner();
  else
    HideBanner();
  const bool a = RewardAReady();
  const bool b = RewardBReady();
  if (a && b) {
    if (RndInt(0, 2) == 0)
      RewardAds::Inst->WatchReward();
    else
      NetworkRewardAds::Inst->WatchRewardAd();
    return;
  }
  if (a) {
    RewardAds::Inst->WatchReward();
    return;
  }
  if (b) {
    NetworkRewardAds::Inst->WatchRewardAd();
    return;
  }
  eng::World::Current().log().Info("No RewardAds available.");
}

void Common::RewardSuccess() {
  // The count and the coins reach the disk in one commit: a kill between two
  // writes would leave a reward counted and never paid.
  eng::SettingsStore::Batch batch(eng::World::Current().store());
  const int count = GetInt(KEY_REWARD_COUNT);
  SetInt(KEY_REWARD_COUNT, count == INT_MAX ? INT_MAX : count + 1);
  if (GameScene::Inst) {
    GameScene::Inst->RewardSuccess();
    return;
  }
  // The video ended after the board went away (a scene load while it
  // played): the coins are still the player's, capped as the board caps them.
  const int coins = GetInt(KEY_TOTAL_COIN);
  SetInt(KEY_TOTAL_COIN, coins > INT_MAX - COIN_REWARD ? INT_MAX : coins + COIN_REWARD);
}

void Common::RewardFail() { eng::World::Current().log().Info("Reward failed."); }

void Common::ShowBanner() {
  if (NetworkBanner::Inst && NetworkBanner::Inst->bannerView) NetworkBanner::Inst->bannerView->Show();
}

void Common::HideBanner() {
  if (NetworkBanner::Inst && NetworkBanner::Inst->bannerView) NetworkBanner::Inst->bannerView->Hide();
}

void Common::Rate() {
  if (androidURL.empty()) androidURL = GameConfig::Get().String(adconfig::kStoreUrl, adconfig::kStoreUrlDefault);
  eng::UrlOpener& url = eng::World::Current().url();
  if (url.Open(androidURL)) return;
  // A platform without the store (a browser) shows its web page instead.
  url.Open(GameConfig::Get().String(adconfig::kStoreWebUrl, adconfig::kStoreWebUrlDefault));
}
