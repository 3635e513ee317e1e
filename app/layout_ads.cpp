// The long-lived advertising objects, made with the title scene: the
// stand-in ad services, then the four wrappers. Each survives scene loads;
// a later copy (the title scene loaded again) destroys itself.
#include <cstdint>
#include <optional>

#include "ads/ad_config.h"
#include "ads/ad_orchestration.h"
#include "ads/full_ads_double.h"
#include "ads/network_banner.h"
#include "ads/network_reward_ads.h"
#include "ads/reward_ads.h"
#include "ads/sdk/stand_in_host.h"
#include "app/layouts.h"
#include "common/common.h"
#include "common/game_config.h"
#include "common/store_url.h"
#include "engine/world.h"

namespace {

// Empty means no seed was given for the run, which differs from a given seed of 0.
std::optional<std::uint64_t> g_runSeed;

// The defaults already in s are passed as fallbacks, so a key the configuration leaves out keeps
// the value set by adsim::Settings.
adsim::Settings StandInSettings(const GameConfig& c, eng::Log& log) {
  adsim::Settings s;
  // A value out of range is reported and replaced by its default.
  auto num = [&c, &log](const char* key, double fallback, double lo, double hi) {
    return c.Number(std::string(adconfig::kStandInPrefix) + key, fallback, lo, hi, log);
  };
  constexpr double kDay = 86400.0;
  // Rates are held to 0 to 1, and durations to between zero and one day.
  auto rate = [&num](const char* key, double fallback) { return num(key, fallback, 0.0, 1.0); };
  auto secs = [&num](const char* key, double fallback) { return num(key, fallback, 0.0, kDay); };
  s.aSupported = c.Flag(std::string(adconfig::kStandInPrefix) + "a_supported", s.aSupported, log);
  s.aPlacement = c.String(adconfig::kPlacement, adconfig::kPlacementDefault);
  s.aInitSeconds = secs("a_init_seconds", s.aInitSeconds);
  s.aLoadSeconds = secs("a_load_seconds", s.aLoadSeconds);
  s.aFillRate = rate("a_fill_rate", s.aFillRate);
  s.aShowFailRate = rate("a_show_fail_rate", s.aShowFailRate);
  s.bInitSeconds = secs("b_init_seconds", s.bInitSeconds);
  s.bLoadSeconds = secs("b_load_seconds", s.bLoadSeconds);
  s.bFillRate = rate("b_fill_rate", s.bFillRate);
  s.bShowFailRate = rate("b_show_fail_rate", s.bShowFailRate);
  // The lower limit is half a second instead of zero, so a retry cannot be set to follow with no
  // delay.
  s.retrySeconds = num("retry_seconds", s.retrySeconds, 0.5, kDay);
  s.videoSeconds = secs("video_seconds", s.videoSeconds);
  s.rewardAmount = num("b_reward_amount", s.rewardAmount, -1e9, 1e9);
  s.rewardType = c.String(std::string(adconfig::kStandInPrefix) + "b_reward_type", s.rewardType);
  s.seed = c.Whole(std::string(adconfig::kStandInPrefix) + "seed", 0, log);
  // A non-zero configured seed wins over the run's. With 5 configured the result is 5; with 0
  // configured, a run seed of 7 gives 7 and a run seed of 0 gives the constant. With neither, the
  // seed stays 0.
  if (s.seed == 0 && g_runSeed) s.seed = *g_runSeed ? *g_runSeed : 0x9E3779B97F4A7C15ull;  // 0 would mean entropy
  return s;
}

}  // namespace

// Takes effect only if called before BuildAdWrappers, which reads the seed once while filling the
// settings. Passing an empty optional clears an earlier seed.
void SetAdServicesRunSeed(std::optional<std::uint64_t> seed) { g_runSeed = seed; }

void BuildAdWrappers(eng::World& world) {
  AdOrchestration::Install();
  const GameConfig& c = GameConfig::Get();
  Common::androidURL = StoreUrl(c, world.log());

  // The services first, so they are up before any wrapper starts.
  world.CreateObject("AdServices")->Add<adsim::StandInHost>()->settings = StandInSettings(c, world.log());

  // Add returns the component before its fields are filled in, so a wrapper must not rely on its
  // ids while it is being added.
  auto* a = world.CreateObject("RewardAds")->Add<RewardAds>();
  a->gameId = c.String(adconfig::kGameId, adconfig::kGameIdDefault);
  a->testMode = c.Flag(adconfig::kTestMode, adconfig::kTestModeDefault, world.log());
  a->placementId = c.String(adconfig::kPlacement, adconfig::kPlacementDefault);

  world.CreateObject("NetworkBanner")->Add<NetworkBanner>()->bannerUnitId =
      c.String(adconfig::kBannerUnit, adconfig::kBannerUnitDefault);

  world.CreateObject("NetworkRewardAds")->Add<NetworkRewardAds>()->rewardedUnitId =
      c.String(adconfig::kRewardedUnit, adconfig::kRewardedUnitDefault);

  // The order matters: the first id belongs to interstitial slot 0, the second to slot 1.
  world.CreateObject("FullAdsDouble")->Add<FullAdsDouble>()->interstitialUnitIds = {
      c.String(adconfig::kInterstitialUnit0, adconfig::kInterstitialUnit0Default),
      c.String(adconfig::kInterstitialUnit1, adconfig::kInterstitialUnit1Default)};
}
