// The advertising operations of Common: the only way the rest of the game
// touches ads. They hand over to the ads room through its port; a granted
// reward goes to the game scene, or straight to the progress without one.
#include "common/ad_port.h"
#include "common/common.h"
#include "common/game_config.h"
#include "common/progress.h"
#include "common/store_url.h"
#include "engine/world.h"

namespace {
AdPort* g_ads = nullptr;
RewardReceiver* g_receiver = nullptr;
}  // namespace

void Common::SetAdPort(AdPort* port) { g_ads = port; }
void Common::SetRewardReceiver(RewardReceiver* receiver) { g_receiver = receiver; }
RewardReceiver* Common::GetRewardReceiver() { return g_receiver; }

void Common::CreateAds() {
  if (g_ads) g_ads->CreateAds();
}
void Common::CheckRewards() {
  if (g_ads) g_ads->CheckRewards();
}
void Common::ShowAds() {
  if (g_ads) g_ads->ShowAds();
}
void Common::CallReward() {
  if (g_ads) g_ads->CallReward();
}
void Common::ShowBanner() {
  if (g_ads) g_ads->ShowBanner();
}
void Common::HideBanner() {
  if (g_ads) g_ads->HideBanner();
}

void Common::RewardSuccess() {
  if (g_receiver) {
    g_receiver->RewardSuccess();
    return;
  }
  // The video ended after the board went away (a scene load while it
  // played): the coins are still the player's.
  Progress::GrantReward();
}

void Common::RewardFail() { eng::World::Current().log().Info("Reward failed."); }

void Common::Rate() {
  eng::Log& log = eng::World::Current().log();
  if (androidURL.empty()) androidURL = StoreUrl(GameConfig::Get(), log);
  eng::UrlOpener& url = eng::World::Current().url();
  if (url.Open(androidURL)) return;
  // A platform without the store (a browser) shows its web page instead.
  url.Open(StoreWebUrl(GameConfig::Get(), log));
}
