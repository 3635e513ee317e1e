#pragma once
#include "common/ad_port.h"

// When interstitials and banners show and which service plays a rewarded
// video: the ads room's side of Common's advertising operations, over the
// four wrappers' singletons. Installed once at start-up.
class AdOrchestration : public AdPort {
 public:
  // Hands the one orchestration to Common.
  static void Install();

  void CreateAds() override;
  void CheckRewards() override;
  void ShowAds() override;
  void CallReward() override;
  void ShowBanner() override;
  void HideBanner() override;
};
