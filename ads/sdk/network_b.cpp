/*
 * Passes the game's ad requests to the host in StandInHost::Inst and turns the outcome back into
 * load states and events. Load moves an object to Loading; the host later calls one of the Emit
 * methods, which sets the new state before it raises the event, so a handler already reads that
 * state. With no host, requests are dropped and no report follows.
 */
#include "ads/sdk/network_b.h"

#include "ads/sdk/stand_in_host.h"

namespace network_b {

using adsim::StandInHost;

const char* ToString(LoadState state) {
  switch (state) {
    case LoadState::Idle:
      return "idle";
    case LoadState::Loading:
      return "loading";
    case LoadState::Loaded:
      return "loaded";
    case LoadState::Failed:
      return "failed";
    case LoadState::Shown:
      return "shown";
  }
  return "?";
}

void Network::Initialize(std::function<void(InitStatus)> onComplete) {
  if (StandInHost::Inst) StandInHost::Inst->InitializeB(std::move(onComplete));
}

void MainThreadExecutor::Queue(std::function<void()> action) { StandInHost::QueueOnMain(std::move(action)); }

void AdObject::Load(const Request&) {
  if (destroyed_) return;
  // Set before the host is told, because its timer and FinishLoad act only on an object that is
  // still Loading.
  state_ = LoadState::Loading;
  if (StandInHost::Inst) StandInHost::Inst->StartLoad(this);
}

Banner::Banner(std::string unitId, AdSize size, AdPosition position)
    : AdObject(std::move(unitId)), size_(size), position_(position) {}

void Banner::Show() { visible_ = true; }
void Banner::Hide() { visible_ = false; }
void Banner::Destroy() {
  destroyed_ = true;
  visible_ = false;
}

void Banner::EmitLoaded() {
  state_ = LoadState::Loaded;
  adsim::Emit(loaded);
}

void Banner::EmitFailedToLoad(const std::string& message) {
  state_ = LoadState::Failed;
  adsim::Emit(failedToLoad, message);
}

// A refused show still reports through failedToShow. After one play the state is Shown, so a
// second call ends there too until a new Load succeeds.
void RewardedVideo::Show() {
  if (!IsLoaded()) {
    adsim::Emit(failedToShow, std::string("The rewarded video is not loaded."));
    return;
  }
  state_ = LoadState::Shown;  // a video plays once
  if (StandInHost::Inst) StandInHost::Inst->ShowRewardedB(this);
}

void RewardedVideo::EmitLoaded() {
  state_ = LoadState::Loaded;
  adsim::Emit(loaded);
}

void RewardedVideo::EmitFailedToLoad(const std::string& message) {
  state_ = LoadState::Failed;
  adsim::Emit(failedToLoad, message);
}

void Interstitial::Show() {
  // Unlike a rewarded video, an interstitial that is not loaded is ignored without a report.
  if (!IsLoaded()) return;
  state_ = LoadState::Shown;
  if (StandInHost::Inst) StandInHost::Inst->ShowInterstitialB(this);
}

// Only sets the flag. A host Screen showing the object holds its own shared_ptr, so the object
// outlives this call.
void Interstitial::Destroy() { destroyed_ = true; }

void Interstitial::EmitLoaded() {
  state_ = LoadState::Loaded;
  adsim::Emit(loaded);
}

void Interstitial::EmitFailedToLoad(const std::string& message) {
  state_ = LoadState::Failed;
  adsim::Emit(failedToLoad, message);
}

}  // namespace network_b
