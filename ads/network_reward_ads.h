#pragma once
#include <memory>
#include <string>

#include "ads/sdk/network_b.h"
#include "engine/behaviour.h"

// Network B's rewarded video: keeps one video object loading or loaded for
// the reward flow and turns its reports into a granted or a failed reward.
// A shown object is spent until the next board replaces it. Long-lived; a
// later copy destroys itself.
class NetworkRewardAds : public eng::Behaviour {
 public:
  static NetworkRewardAds* Inst;

  std::string rewardedUnitId;  // configuration, wired by the layout
  std::shared_ptr<network_b::RewardedVideo> rewardedAd;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CreateAndLoad();
  void WatchRewardAd();
  bool IsRewardAdAvailable();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const network_b::Reward& reward);
  void HandleRewardedAdClosed();

  // What became of one video object: shown by us, and rewarded (once).
  struct VideoRecord {
    bool shown = false;
    bool rewarded = false;
  };

 private:
  void OnEarned(VideoRecord& video, const network_b::Reward& reward);
  std::shared_ptr<VideoRecord> record_;
};
