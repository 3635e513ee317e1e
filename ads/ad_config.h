#pragma once
// Keys of the advertising settings in the configuration file, with the
// values the game uses when a key is missing (the shipped file holds the
// same values).
namespace adconfig {

// Rewarded-video service A.
inline constexpr const char* kGameId = "ads_a_game_id";
inline constexpr const char* kGameIdDefault = "numtrail-a-0001";
inline constexpr const char* kTestMode = "ads_a_test_mode";
inline constexpr bool kTestModeDefault = false;
inline constexpr const char* kPlacement = "ads_a_placement";
inline constexpr const char* kPlacementDefault = "rewardedVideo";

// Ad network B.
inline constexpr const char* kBannerUnit = "ads_b_banner_unit";
inline constexpr const char* kBannerUnitDefault = "numtrail-b-banner";
inline constexpr const char* kRewardedUnit = "ads_b_rewarded_unit";
inline constexpr const char* kRewardedUnitDefault = "numtrail-b-rewarded";
inline constexpr const char* kInterstitialUnit0 = "ads_b_interstitial_unit_0";
inline constexpr const char* kInterstitialUnit0Default = "numtrail-b-interstitial-0";
inline constexpr const char* kInterstitialUnit1 = "ads_b_interstitial_unit_1";
inline constexpr const char* kInterstitialUnit1Default = "numtrail-b-interstitial-1";

// The stand-in services' windowed behaviour (defaults in adsim::Settings).
inline constexpr const char* kStandInPrefix = "standin_";

}  // namespace adconfig
