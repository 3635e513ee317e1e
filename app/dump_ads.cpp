// The "ads" block of the state dump: what the wrappers hold and what the
// stand-in services have on screen.
#include "ads/full_ads_double.h"
#include "ads/network_banner.h"
#include "ads/network_reward_ads.h"
#include "ads/reward_ads.h"
#include "ads/sdk/stand_in_host.h"
#include "app/state_dump.h"
#include "engine/world.h"

void DumpAds(eng::World&, eng::JsonWriter& j) {
  j.Key("ads").BeginObject();

  // Both the wrapper and the ad it holds may be absent. Either case gives a null pointer here, so
  // the block keeps the same keys whatever has been built so far.
  const auto* banner = NetworkBanner::Inst ? NetworkBanner::Inst->bannerView.get() : nullptr;
  j.Key("banner").BeginObject();
  j.Key("exists").Bool(banner != nullptr);
  j.Key("shown").Bool(banner && banner->visible());
  j.EndObject();

  j.Key("rewardA").BeginObject();
  j.Key("ready").Bool(RewardAds::Inst && RewardAds::Inst->IsRewardAvailable());
  j.EndObject();

  const auto* rewarded = NetworkRewardAds::Inst ? NetworkRewardAds::Inst->rewardedAd.get() : nullptr;
  j.Key("rewardB").BeginObject();
  j.Key("exists").Bool(rewarded != nullptr);
  // An ad can exist without being loaded, so the two flags are written apart; the null test has to
  // come first.
  j.Key("loaded").Bool(rewarded && rewarded->IsLoaded());
  j.EndObject();

  j.Key("interstitials").BeginArray();
  // Both slots are written even without a wrapper, so the array has two entries and the index is
  // the slot number.
  for (int slot = 0; slot < 2; ++slot) {
    const FullAdsDouble* f = FullAdsDouble::Inst;
    const auto* ad = f ? f->interstitials[static_cast<std::size_t>(slot)].get() : nullptr;
    j.BeginObject();
    j.Key("exists").Bool(ad != nullptr);
    j.Key("loaded").Bool(ad && ad->IsLoaded());
    j.EndObject();
  }
  j.EndArray();

  // Null covers both no host and a host with nothing on screen.
  const adsim::Showing* showing = adsim::StandInHost::Inst ? adsim::StandInHost::Inst->showing() : nullptr;
  if (showing)
    j.Key("showing").String(adsim::ToString(*showing));
  else
    j.Key("showing").Null();

  j.EndObject();
}
