// Common's advertising operations, carried out on the wrappers. All run on
// the main thread.
#include "ads/ad_orchestration.h"

#include "ads/full_ads_double.h"
#include "ads/network_banner.h"
#include "ads/network_reward_ads.h"
#include "ads/reward_ads.h"
#include "common/common.h"
#include "engine/world.h"

namespace {
// The object is tested before its load state because rewardedAd is null until NetworkRewardAds has
// run CreateAndLoad.
bool RewardBReady() {
  const NetworkRewardAds* b = NetworkRewardAds::Inst;
  return b && b->rewardedAd && b->rewardedAd->IsLoaded();
}
bool RewardAReady() { return RewardAds::Inst && RewardAds::Inst->IsRewardAvailable(); }
}  // namespace

void AdOrchestration::Install() {
  // Built on the first call and kept until the program exits, so the pointer Common receives
  // outlasts every board; calling Install again passes the same address.
  static AdOrchestration one;
  Common::SetAdPort(&one);
}

void AdOrchestration::CreateAds() {
  FullAdsDouble* ads = FullAdsDouble::Inst;
  if (!ads) return;
  // A slot still loading counts as not available and is asked again.
  const int n = ads->GetInterAdsNum();
  for (int i = 0; i < n; ++i)
    if (!ads->IsFullAdsAvailable(i)) ads->RequestFullAds(i);
}

void AdOrchestration::ShowAds() {
  FullAdsDouble* ads = FullAdsDouble::Inst;
  if (!ads) return;
  const int n = ads->GetInterAdsNum();
  // Returns at the first loaded slot, so one call shows at most one interstitial and slot 0 wins
  // over slot 1. CreateAds is reached just when no slot is loaded: nothing shows this time, and
  // the requests serve a later call.
  for (int i = 0; i < n; ++i)
    if (ads->IsInterAdsLoaded(i)) {
      ads->ShowFullAds(i);
      return;
    }
  CreateAds();
}

void AdOrchestration::CheckRewards() {
  if (NetworkRewardAds* b = NetworkRewardAds::Inst; b && !(b->rewardedAd && b->rewardedAd->IsLoaded()))
    b->CreateAndLoad();
  if (RewardAds* a = RewardAds::Inst; a && !a->IsRewardAvailable()) a->ReInit();
}

void AdOrchestration::CallReward() {
  HideBanner();  // whatever follows
  const bool a = RewardAReady();
  const bool b = RewardBReady();
  // With both services ready a draw of 0 picks RewardAds and any other value picks
  // NetworkRewardAds.
  if (a && b) {
    if (Common::RndInt(0, 2) == 0)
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
  // Neither RewardSuccess nor RewardFail is called here, so the log line is the sole outcome.
  eng::World::Current().log().Info("No RewardAds available.");
}

void AdOrchestration::ShowBanner() {
  if (NetworkBanner::Inst && NetworkBanner::Inst->bannerView) NetworkBanner::Inst->bannerView->Show();
}

void AdOrchestration::HideBanner() {
  if (NetworkBanner::Inst && NetworkBanner::Inst->bannerView) NetworkBanner::Inst->bannerView->Hide();
}
