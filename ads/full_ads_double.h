#pragma once
#include <array>
#include <memory>
#include <string>

#include "ads/sdk/network_b.h"
#include "engine/behaviour.h"

// Two interstitial units of network B side by side, so that one may still be
// loaded when the other is not. Requests, reports and shows per slot; when
// to show and what to request is the reward flow's call. Long-lived; a later
// copy destroys itself.
class FullAdsDouble : public eng::Behaviour {
 public:
  static FullAdsDouble* Inst;

  // Each slot is null until first requested; a shown object stays, spent.
  std::array<std::shared_ptr<network_b::Interstitial>, 2> interstitials;
  std::array<std::string, 2> interstitialUnitIds;  // configuration, wired by the layout

  void Awake() override;
  void OnDestroy() override;

  int GetInterAdsNum() const { return static_cast<int>(interstitials.size()); }
  bool IsInterAdsLoaded(int slot) const;
  bool IsFullAdsAvailable(int slot) const;
  void RequestFullAds(int slot);
  void ShowFullAds(int slot);

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

 private:
  bool IsSlot(int slot) const { return slot >= 0 && slot < GetInterAdsNum(); }
};
