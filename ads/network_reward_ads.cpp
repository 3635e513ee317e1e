/*
 * Keeps one rewarded video of network B and turns its reports into Common::RewardSuccess or
 * Common::RewardFail. CreateAndLoad pairs each video object with a fresh VideoRecord,
 * WatchRewardAd marks that record as shown, and an earned report is checked against it in OnEarned
 * before anything is granted. Reports arrive through the main queue. Closing a video or failing to
 * load it is merely logged; a further video needs another CreateAndLoad.
 */
#include "ads/network_reward_ads.h"

#include "ads/hand_over.h"
#include "common/common.h"
#include "engine/decimal_text.h"
#include "engine/object.h"
#include "engine/single_instance.h"
#include "engine/world.h"

NetworkRewardAds* NetworkRewardAds::Inst = nullptr;

namespace {
eng::Log& Log() { return eng::World::Current().log(); }
}  // namespace

void NetworkRewardAds::Awake() { eng::ClaimInstance(Inst, this, true); }

void NetworkRewardAds::Start() { CreateAndLoad(); }

void NetworkRewardAds::OnDestroy() { eng::ReleaseInstance(Inst, this); }

void NetworkRewardAds::CreateAndLoad() {
  // The previous object is dropped as it is; a video of it still on screen
  // keeps its own reports, so its reward still arrives.
  rewardedAd = std::make_shared<network_b::RewardedVideo>(rewardedUnitId);
  record_ = std::make_shared<VideoRecord>();
  eng::MainQueue* q = &world().mainQueue();
  // The earned handler captures this copy, which keeps the record alive after record_ moves on to
  // the next video. Reading record_ there instead would test a late report against the new video's
  // record, whose `shown` is still false, and refuse a reward that was due.
  std::shared_ptr<VideoRecord> record = record_;
  rewardedAd->loaded.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleRewardedAdLoaded();
  }));
  rewardedAd->failedToLoad.Add(OnMainLoop<std::string>(q, [](const std::string& message) {
    if (Inst) Inst->HandleRewardedAdFailedToLoad(message);
  }));
  rewardedAd->opening.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleRewardedAdOpening();
  }));
  rewardedAd->failedToShow.Add(OnMainLoop<std::string>(q, [](const std::string& message) {
    if (Inst) Inst->HandleRewardedAdFailedToShow(message);
  }));
  rewardedAd->earnedReward.Add(OnMainLoop<network_b::Reward>(q, [record](const network_b::Reward& reward) {
    if (Inst) Inst->OnEarned(*record, reward);
  }));
  rewardedAd->closed.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleRewardedAdClosed();
  }));
  rewardedAd->Load(network_b::Request::Builder().Build());
}

void NetworkRewardAds::WatchRewardAd() {
  if (!rewardedAd || !rewardedAd->IsLoaded()) return;
  // Marked before Show, so the record is ready for whatever reports the show brings.
  if (record_) record_->shown = true;
  rewardedAd->Show();
}

bool NetworkRewardAds::IsRewardAdAvailable() { return rewardedAd && rewardedAd->IsLoaded(); }

// The first report for a shown video finds shown true and rewarded false and is granted; a second
// one finds rewarded true and is only logged. A report for a video that never went through
// WatchRewardAd stops at the first test.
void NetworkRewardAds::OnEarned(VideoRecord& video, const network_b::Reward& reward) {
  // One grant per video we showed: a repeated report grants nothing more.
  if (!video.shown || video.rewarded) {
    Log().Info("NetworkRewardAds: ignored a reward report for a video that was not shown or was already rewarded.");
    return;
  }
  // Set before the grant, so the record already counts as used while the reward is being paid.
  video.rewarded = true;
  HandleUserEarnedReward(reward);
}

void NetworkRewardAds::HandleRewardedAdLoaded() { Log().Info("HandleRewardedAdLoaded event received"); }

void NetworkRewardAds::HandleRewardedAdFailedToLoad(const std::string& message) {
  Log().Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void NetworkRewardAds::HandleRewardedAdOpening() { Log().Info("HandleRewardedAdOpening event received"); }

void NetworkRewardAds::HandleRewardedAdFailedToShow(const std::string& message) {
  Log().Info("HandleRewardedAdFailedToShow event received with message: " + message);
  // No replacement is requested here; AdOrchestration::CheckRewards does that when it finds the
  // object not loaded.
  Common::RewardFail();
}

void NetworkRewardAds::HandleUserEarnedReward(const network_b::Reward& reward) {
  // The network's amount is only logged; the grant is always the game's own.
  Log().Info("HandleRewardedAdRewarded event received for " + eng::DecimalText(reward.amount) + " " + reward.type);
  Common::RewardSuccess();
}

// Closing settles nothing: the grant depends on the earned report alone, whichever of the two
// comes first.
void NetworkRewardAds::HandleRewardedAdClosed() { Log().Info("HandleRewardedAdClosed event received"); }
