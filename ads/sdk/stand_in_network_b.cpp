// Network B as the stand-ins play it: initialisation, loads, rewarded videos and interstitials.
#include <algorithm>

#include "ads/sdk/stand_in_host.h"

namespace adsim {

// Callbacks gather in b.onInit until CompleteB; a call made after that is answered straight away
// through Raise. Only the first request can start the completion, and later ones just join the
// list.
void StandInHost::InitializeB(std::function<void(network_b::InitStatus)> onComplete) {
  if (b.initialized) {
    Raise([onComplete = std::move(onComplete)] { onComplete(network_b::InitStatus{}); });
    return;
  }
  // Stored first, because CompleteB may run a few lines down and would otherwise miss this
  // callback.
  b.onInit.push_back(std::move(onComplete));
  if (b.initRequested) return;
  b.initRequested = true;
  if (b.completeOnRequest)
    CompleteB();
  else if (auto_)
    After(settings.bInitSeconds, [this] { CompleteB(); });
}

void StandInHost::CompleteB() {
  // A script can complete the initialisation while the automatic timer is still pending; the
  // timer's later call then ends here.
  if (b.initialized) return;
  // Set before the callbacks run and the list is moved out, so a callback that calls Initialize
  // inline gets an immediate answer and does not change the list being walked.
  b.initialized = true;
  auto callbacks = std::move(b.onInit);
  b.onInit.clear();
  Raise([callbacks = std::move(callbacks)] {
    for (const auto& cb : callbacks) cb(network_b::InitStatus{});
  });
}

bool StandInHost::CompleteInitB(std::string& error) {
  if (b.initialized || b.completeOnRequest) {
    error = "network B is already initialised";
    return false;
  }
  if (b.initRequested)
    CompleteB();
  else
    b.completeOnRequest = true;  // completes as soon as the game asks for it
  return true;
}

void StandInHost::StartLoad(network_b::AdObject* ad) {
  auto& l = b.loading;
  // Prunes objects that are gone or whose load has ended, so the list does not grow with each
  // load.
  l.erase(std::remove_if(l.begin(), l.end(),
                         [](const std::weak_ptr<network_b::AdObject>& w) {
                           auto p = w.lock();
                           return !p || p->state() != network_b::LoadState::Loading;
                         }),
          l.end());
  // Gives an empty pointer when no shared_ptr owns the object, where shared_from_this would throw.
  std::shared_ptr<network_b::AdObject> shared = ad->weak_from_this().lock();
  if (!shared) return;  // an object nobody holds cannot report to anyone
  l.push_back(shared);
  if (network_b::Banner* banner = ad->AsBanner()) RegisterBanner(banner);
  if (auto_) ScheduleLoad(shared);
}

void StandInHost::ScheduleLoad(const std::shared_ptr<network_b::AdObject>& ad) {
  // Held weakly, so a pending load does not keep alive an ad the game has let go.
  std::weak_ptr<network_b::AdObject> w = ad;
  After(settings.bLoadSeconds, [this, w] {
    auto ad = w.lock();
    // Checked again when the timer fires, since a script may have finished the load by then. The
    // auto_ test matters for a call Update had already taken out of timers_ when SetAuto(false)
    // cleared the rest.
    if (!ad || ad->destroyed() || ad->state() != network_b::LoadState::Loading || !auto_) return;
    if (Chance(settings.bFillRate))
      ad->EmitLoaded();
    else
      ad->EmitFailedToLoad("No fill.");
  });
}

// The script's counterpart of the load timer. The state check lets each load end once: finishing
// it again returns the error "the ad is not loading (it is loaded)".
bool StandInHost::FinishLoad(network_b::AdObject* ad, bool ok, std::string& error) {
  if (!ad || ad->destroyed()) {
    error = "no such ad object";
    return false;
  }
  if (ad->state() != network_b::LoadState::Loading) {
    error = std::string("the ad is not loading (it is ") + network_b::ToString(ad->state()) + ")";
    return false;
  }
  if (ok)
    ad->EmitLoaded();
  else
    ad->EmitFailedToLoad("No fill.");
  return true;
}

void StandInHost::ShowRewardedB(network_b::RewardedVideo* ad) {
  auto shared = std::static_pointer_cast<network_b::RewardedVideo>(ad->shared_from_this());
  // A failed show pushes no screen, so neither opening nor closed is raised for it. The state is
  // already Shown, so another try needs a new Load.
  if (auto_ && Chance(settings.bShowFailRate)) {
    Emit(shared->failedToShow, std::string("The video could not be played."));
    return;
  }
  Screen& s = Push(Showing::RewardB, shared);
  Emit(shared->opening);
  if (auto_) s.playing = true;
}

void StandInHost::ShowInterstitialB(network_b::Interstitial* ad) {
  auto shared = std::static_pointer_cast<network_b::Interstitial>(ad->shared_from_this());
  Push(Showing::Interstitial, shared);
  Emit(shared->opening);
}

// Takes only a RewardB screen, as the cast below relies on it. The screen stays up: closed is
// raised separately by CloseOnScreen. Setting ended also keeps Kick from starting the video again.
void StandInHost::EarnOnScreen(Screen& s, const network_b::Reward& reward) {
  s.ended = true;
  s.playing = false;
  SetBar(s, 1.0f);
  if (s.caption) s.caption->text = "Reward earned";
  auto ad = std::static_pointer_cast<network_b::RewardedVideo>(s.ad);
  Emit(ad->earnedReward, reward);
}

bool StandInHost::EarnB(const network_b::Reward& reward, std::string& error) {
  Screen* s = TopOf(Showing::RewardB);
  if (!s) {
    error = "no network B video on screen";
    return false;
  }
  EarnOnScreen(*s, reward);
  return true;
}

bool StandInHost::FailToShowB(std::string& error) {
  Screen* s = TopOf(Showing::RewardB);
  if (!s) {
    error = "no network B video on screen";
    return false;
  }
  // Copied before Pop, because the report still needs the ad once its screen is gone.
  auto ad = std::static_pointer_cast<network_b::RewardedVideo>(s->ad);
  Pop(s->id);
  Emit(ad->failedToShow, std::string("The video could not be played."));
  return true;
}

// Works from an id, and one that no longer matches a screen is ignored, so a repeated close raises
// nothing.
void StandInHost::CloseOnScreen(std::uint64_t id) {
  Screen* s = Find(id);
  if (!s) return;
  // The ad and the kind are copied first, since s must not be used after Pop. Popping before the
  // report means an inline handler finds the screen already closed.
  const std::shared_ptr<network_b::AdObject> ad = s->ad;
  const Showing kind = s->kind;
  Pop(id);
  if (kind == Showing::RewardB)
    Emit(std::static_pointer_cast<network_b::RewardedVideo>(ad)->closed);
  else if (kind == Showing::Interstitial)
    Emit(std::static_pointer_cast<network_b::Interstitial>(ad)->closed);
}

bool StandInHost::CloseB(std::string& error) {
  Screen* s = TopOf(Showing::RewardB);
  if (!s) {
    error = "no network B video on screen";
    return false;
  }
  CloseOnScreen(s->id);
  return true;
}

bool StandInHost::CloseInterstitial(std::string& error) {
  Screen* s = TopOf(Showing::Interstitial);
  if (!s) {
    error = "no interstitial on screen";
    return false;
  }
  // The closed report is raised even if the game has called Destroy meanwhile, since the Screen
  // kept the object and CloseOnScreen does not look at the destroyed flag.
  CloseOnScreen(s->id);
  return true;
}

}  // namespace adsim
