#include "common/common.h"
#include "engine/world.h"

void Common::CreateAds() {}
void Common::CheckRewards() {}
void Common::ShowAds() {}
void Common::CallReward() {}
void Common::RewardSuccess() {}
void Common::RewardFail() { eng::World::Current().log().Info("Reward failed."); }
void Common::ShowBanner() {}
void Common::HideBanner() {}
void Common::Rate() {}
