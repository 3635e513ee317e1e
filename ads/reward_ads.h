#pragma once
#include <memory>
#include <string>

#include "ads/sdk/service_a.h"
#include "engine/behaviour.h"

// The wrapper around rewarded-video service A: initialises it once at start,
// answers whether a video is ready, shows one, and turns the service's
// end-of-video report into a granted or a failed reward. Long-lived; a later
// copy destroys itself.
class RewardAds : public eng::Behaviour {
 public:
  static RewardAds* Inst;

  // ---- configuration, wired by the layout ----
  std::string gameId;
  bool testMode = false;
  std::string placementId = "rewardedVideo";

  std::string activeGameId;  // what every initialisation uses; set at start

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool IsRewardAvailable();
  void WatchReward();
  void ReInit();
  void InitializeAds();

  // The service's reports, on the main loop.
  void OnAdReady(const std::string& placement);
  void OnAdError(const std::string& message);
  void OnAdStart(const std::string& placement);
  void OnAdFinish(const std::string& placement, service_a::ShowResult result);

  // Shows asked for whose result has not come back yet.
  int pendingResults() const { return pendingResults_; }

 private:
  std::shared_ptr<service_a::Listener> listener_;
  int pendingResults_ = 0;
};
