#pragma once
#include <memory>
#include <string>

#include "ads/sdk/network_b.h"
#include "engine/behaviour.h"

// Network B's banner: initialises the network (the only place that does),
// then makes one bottom banner for the whole run, loaded in the background
// and hidden until the game shows it. Long-lived; a later copy destroys
// itself.
class NetworkBanner : public eng::Behaviour {
 public:
  static NetworkBanner* Inst;

  std::string bannerUnitId;                       // configuration, wired by the layout
  std::shared_ptr<network_b::Banner> bannerView;  // null until the network is up

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The network's completion report; may run on any thread, so it only hands
  // the banner's creation to the main-thread executor.
  static void OnAdsInitialized(network_b::InitStatus status);
  void LoadHiddenBanner();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
};
