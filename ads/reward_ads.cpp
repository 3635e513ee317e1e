/*
 * Plays rewarded videos of service A and passes their results to Common. Start copies the game id,
 * registers a listener and initialises the service; the listener posts each report to the main
 * queue, where it reaches the instance in Inst. WatchReward counts a result as pending before
 * showing, and OnAdFinish uses up one pending result before granting or failing the reward.
 * Readiness is asked of the service each time, not remembered from reports.
 */
#include "ads/reward_ads.h"

#include "ads/hand_over.h"
#include "common/common.h"
#include "engine/object.h"
#include "engine/single_instance.h"
#include "engine/world.h"

RewardAds* RewardAds::Inst = nullptr;

namespace {

// The service may report from any thread; every report goes to the main
// loop first and reaches the live wrapper there.
class MainLoopListener : public service_a::Listener {
 public:
  explicit MainLoopListener(eng::MainQueue* queue) : queue_(queue) {}
  void OnReady(const std::string& placement) override {
    // The placement is captured by value because the reference need not outlive this call, while
    // the posted function runs later.
    queue_->Post([placement] {
      if (RewardAds::Inst) RewardAds::Inst->OnAdReady(placement);
    });
  }
  void OnError(const std::string& message) override {
    queue_->Post([message] {
      if (RewardAds::Inst) RewardAds::Inst->OnAdError(message);
    });
  }
  void OnStart(const std::string& placement) override {
    queue_->Post([placement] {
      if (RewardAds::Inst) RewardAds::Inst->OnAdStart(placement);
    });
  }
  void OnFinish(const std::string& placement, service_a::ShowResult result) override {
    queue_->Post([placement, result] {
      if (RewardAds::Inst) RewardAds::Inst->OnAdFinish(placement, result);
    });
  }

 private:
  eng::MainQueue* const queue_;
};

eng::Log& Log() { return eng::World::Current().log(); }

}  // namespace

void RewardAds::Awake() { eng::ClaimInstance(Inst, this, true); }

void RewardAds::Start() {
  // ReInit uses this copy too, so it relies on Start having run; a later change to gameId does not
  // reach the service.
  activeGameId = gameId;
  InitializeAds();
}

void RewardAds::OnDestroy() { eng::ReleaseInstance(Inst, this); }

bool RewardAds::IsRewardAvailable() { return service_a::Service::IsReady(placementId); }

void RewardAds::WatchReward() {
  if (service_a::Service::IsReady(placementId)) {
    // Counted before Show, so the result has something to match. One show takes the count from 0
    // to 1, its finish report takes it back to 0, and a repeat of that report finds 0 and is
    // ignored.
    ++pendingResults_;
    service_a::Service::Show(placementId);
    return;
  }
  Log().Info("RewardAds: the rewarded video is not ready; initialising the service again.");
  ReInit();
}

// Skips the checks in InitializeAds and adds no listener, so repeated calls do not register the
// listener again.
void RewardAds::ReInit() { service_a::Service::Initialize(activeGameId, testMode); }

void RewardAds::InitializeAds() {
  if (activeGameId.empty()) {
    Log().Error("RewardAds: initialisation failed, the game id is null or empty.");
    return;
  }
  if (!service_a::Service::IsSupported()) {
    Log().Warn("RewardAds: the rewarded video service is not supported on this platform.");
    return;
  }
  if (service_a::Service::IsInitialized()) {
    Log().Info("RewardAds: the rewarded video service is already initialised.");
    return;
  }
  Log().Info("RewardAds: initialising the rewarded video service with game id " + activeGameId + ", test mode " +
             (testMode ? "enabled." : "disabled."));
  listener_ = std::make_shared<MainLoopListener>(&world().mainQueue());
  // Added before Initialize, so a report raised during initialisation already has a receiver.
  service_a::Service::AddListener(listener_);
  service_a::Service::Initialize(activeGameId, testMode);
}

void RewardAds::OnAdReady(const std::string& placement) {
  // Affects the log only: a ready report for a different placement is written as not ready.
  if (placement == placementId)
    Log().Info("RewardAds: rewarded video ready (" + placement + ").");
  else
    Log().Info("RewardAds: rewarded video not ready (" + placement + ").");
}

void RewardAds::OnAdError(const std::string&) {}

void RewardAds::OnAdStart(const std::string&) {}

void RewardAds::OnAdFinish(const std::string&, service_a::ShowResult result) {
  // One result per shown video: a repeated or stray report grants nothing.
  if (pendingResults_ == 0) {
    Log().Info(std::string("RewardAds: ignored a video result (") + service_a::ToString(result) +
               ") that came with no video showing.");
    return;
  }
  --pendingResults_;
  if (result == service_a::ShowResult::Finished) {
    Common::RewardSuccess();
    return;
  }
  // Any result other than Finished ends here, so a skipped video pays nothing, just like a failed
  // one.
  Common::RewardFail();
  ReInit();
}
