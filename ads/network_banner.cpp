/*
 * Makes the bottom banner that the game later shows or hides. Start initialises network B; the
 * completion report passes to the main-thread executor, where LoadHiddenBanner creates the banner,
 * begins loading it and hides it. From then on bannerView is set, and AdOrchestration calls Show
 * and Hide on it directly, not through this class's ShowBanner and HideBanner. The handlers just
 * log what the main queue delivers.
 */
#include "ads/network_banner.h"

#include "ads/hand_over.h"
#include "engine/object.h"
#include "engine/single_instance.h"
#include "engine/world.h"

NetworkBanner* NetworkBanner::Inst = nullptr;

namespace {
eng::Log& Log() { return eng::World::Current().log(); }
}  // namespace

void NetworkBanner::Awake() { eng::ClaimInstance(Inst, this, true); }

void NetworkBanner::Start() { network_b::Network::Initialize(&NetworkBanner::OnAdsInitialized); }

void NetworkBanner::OnDestroy() { eng::ReleaseInstance(Inst, this); }

void NetworkBanner::OnAdsInitialized(network_b::InitStatus) {
  network_b::MainThreadExecutor::Queue([] {
    if (Inst) Inst->LoadHiddenBanner();
  });
}

void NetworkBanner::LoadHiddenBanner() {
  RequestBanner();
  // Hides at once, without waiting for the load. A show asked for before the banner existed is not
  // remembered, so it has to be asked for again.
  if (bannerView) bannerView->Hide();
}

void NetworkBanner::RequestBanner() {
  // The old view needs an explicit Destroy while bannerView still points at it; the next statement
  // replaces that pointer.
  if (bannerView) bannerView->Destroy();
  bannerView =
      std::make_shared<network_b::Banner>(bannerUnitId, network_b::AdSize::SmartBanner, network_b::AdPosition::Bottom);
  eng::MainQueue* q = &world().mainQueue();
  // The handlers capture nothing and look up Inst when they run, so a report delivered after
  // OnDestroy has released the instance does not use a dead object.
  bannerView->loaded.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdLoaded();
  }));
  bannerView->failedToLoad.Add(OnMainLoop<std::string>(q, [](const std::string& message) {
    if (Inst) Inst->HandleOnAdFailedToLoad(message);
  }));
  bannerView->opening.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdOpened();
  }));
  bannerView->closed.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdClosed();
  }));
  bannerView->leftApplication.Add(OnMainLoop<>(q, [] {
    if (Inst) Inst->HandleOnAdLeavingApplication();
  }));
  bannerView->Load(network_b::Request::Builder().Build());
}

void NetworkBanner::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void NetworkBanner::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void NetworkBanner::HandleOnAdLoaded() { Log().Info("HandleAdLoaded event received"); }

void NetworkBanner::HandleOnAdFailedToLoad(const std::string& message) {
  Log().Info("HandleFailedToReceiveAd event received with message: " + message);
}

void NetworkBanner::HandleOnAdOpened() { Log().Info("HandleAdOpened event received"); }

void NetworkBanner::HandleOnAdClosed() { Log().Info("HandleAdClosed event received"); }

void NetworkBanner::HandleOnAdLeavingApplication() { Log().Info("HandleAdLeavingApplication event received"); }
