/*
 * Keeps one bottom banner of network B for the instance held in Inst. Start initialises the
 * network, whose completion report queues LoadHiddenBanner on the network's main-thread executor;
 * that builds the banner, starts its load and hides it. The banner's own reports take the engine's
 * main queue instead and end in log lines. ShowBanner and HideBanner do nothing until bannerView
 * exists.
 */
#include "ads/admob_banner.h"

#include "ads/hand_over.h"
#include "engine/object.h"
#include "engine/single_instance.h"
#include "engine/world.h"

AdmobBanner* AdmobBanner::Inst = nullptr;

namespace {
eng::Log& Log() { return eng::World::Current().log(); }
}  // namespace

void AdmobBanner::Awake() { eng::ClaimInstance(Inst, this, true); }

void AdmobBanner::Start() { network_b::Network::Initialize(&AdmobBanner::OnAdsInitialized); }

void AdmobBanner::OnDestroy() { eng::ReleaseInstance(Inst, this); }

void AdmobBanner::OnAdsInitialized(network_b::InitStatus) {
  network_b::MainThreadExecutor::Queue([] {
    // Inst is read when the queued call runs, not when it is queued, because the instance may have
    // been released in between.
    if (Inst) Inst->LoadHiddenBanner();
  });
}

void AdmobBanner::LoadHiddenBanner() {
  RequestBanner();
  if (bannerView) bannerView->Hide();
}

void AdmobBanner::RequestBanner() {
  // Destroyed before the pointer is overwritten, since afterwards this class can no longer reach
  // the old banner.
  if (bannerView) bannerView->Destroy();
  bannerView =
      std::make_shared<network_b::Banner>(bannerUnitId, network_b::AdSize::SmartBanner, network_b::AdPosition::Bottom);
  eng::MainQueue* q = &world().mainQueue();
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
  // Load comes after the five handlers are attached, so no report of this load can arrive ahead of
  // them.
  bannerView->Load(network_b::Request::Builder().Build());
}

void AdmobBanner::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdmobBanner::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdmobBanner::HandleOnAdLoaded() { Log().Info("HandleAdLoaded event received"); }

void AdmobBanner::HandleOnAdFailedToLoad(const std::string& message) {
  Log().Info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobBanner::HandleOnAdOpened() { Log().Info("HandleAdOpened event received"); }

void AdmobBanner::HandleOnAdClosed() { Log().Info("HandleAdClosed event received"); }

void AdmobBanner::HandleOnAdLeavingApplication() { Log().Info("HandleAdLeavingApplication event received"); }
