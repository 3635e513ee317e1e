/*
 * Holds two interstitials of network B in separate slots and lets callers test, request and show
 * them by index. A request puts a fresh object in the slot, wires its reports and starts its load;
 * it can be shown once that load has completed, and stays in the slot until another request
 * replaces it. The reports cross to the main loop and end in log lines, so callers learn about a
 * load by asking IsInterAdsLoaded.
 */
#include "ads/full_ads_double.h"

#include "ads/hand_over.h"
#include "engine/object.h"
#include "engine/single_instance.h"
#include "engine/world.h"

FullAdsDouble* FullAdsDouble::Inst = nullptr;

namespace {
eng::Log& Log() { return eng::World::Current().log(); }
}  // namespace

void FullAdsDouble::Awake() { eng::ClaimInstance(Inst, this, true); }

void FullAdsDouble::OnDestroy() { eng::ReleaseInstance(Inst, this); }

bool FullAdsDouble::IsInterAdsLoaded(int slot) const {
  // Checked before the cast, which would turn a slot of -1 into a huge index.
  if (!IsSlot(slot)) return false;
  const auto& ad = interstitials[static_cast<std::size_t>(slot)];
  return ad && ad->IsLoaded();
}

bool FullAdsDouble::IsFullAdsAvailable(int slot) const { return IsInterAdsLoaded(slot); }

void FullAdsDouble::RequestFullAds(int slot) {
  if (!IsSlot(slot)) return;
  const auto k = static_cast<std::size_t>(slot);
  // The previous object, loaded or not, is dropped without being destroyed.
  auto ad = std::make_shared<network_b::Interstitial>(interstitialUnitIds[k]);
  interstitials[k] = ad;
  eng::MainQueue* q = &world().mainQueue();
  // None of the handlers carries the slot number, so the log lines read the same for both slots.
  ad->loaded.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdLoaded();
  }));
  ad->failedToLoad.Add(OnMainLoop<std::string>(q, [](const std::string& message) {
    if (Inst) Inst->HandleOnAdFailedToLoad(message);
  }));
  ad->opening.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdOpened();
  }));
  ad->closed.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdClosed();
  }));
  ad->leftApplication.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdLeavingApplication();
  }));
  ad->Load(network_b::Request::Builder().Build());
}

void FullAdsDouble::ShowFullAds(int slot) {
  // Also covers a bad index and an empty slot, so the code below has an object to work on.
  if (!IsInterAdsLoaded(slot)) return;
  auto& ad = interstitials[static_cast<std::size_t>(slot)];
  ad->Show();
  // Released at once; the network keeps the ad on screen until it is closed.
  ad->Destroy();
}

void FullAdsDouble::HandleOnAdLoaded() { Log().Info("HandleAdLoaded event received"); }

void FullAdsDouble::HandleOnAdFailedToLoad(const std::string& message) {
  Log().Info("HandleFailedToReceiveAd event received with message: " + message);
}

void FullAdsDouble::HandleOnAdOpened() { Log().Info("HandleAdOpened event received"); }

void FullAdsDouble::HandleOnAdClosed() { Log().Info("HandleAdClosed event received"); }

void FullAdsDouble::HandleOnAdLeavingApplication() { Log().Info("HandleAdLeavingApplication event received"); }
