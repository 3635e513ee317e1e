// The banner strip: drawn while a banner view is both shown and loaded.
#include <algorithm>

#include "ads/sdk/stand_in_host.h"
#include "ads/sdk/stand_in_look.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"

namespace adsim {

void StandInHost::BuildBannerStrip() {
  using namespace look;
  // Hidden until a banner view is both shown and loaded.
  eng::World& w = world();
  const float sw = static_cast<float>(w.screen().width);
  const float bh = BannerHeight(w);
  eng::UiRect* strip = eng::UiBox(w, "btnAdBanner", object(), {sw * 0.5f, bh * 0.5f}, sw, bh, kBannerBack, 0.0f, true);
  eng::UiLabel(w, "adText", strip->object(), {sw * 0.5f, bh * 0.5f}, "Ad  \xC2\xB7  Banner", bh * 0.32f, kMutedInk,
               true);
  strip->object()->Add<eng::Button>()->AddListener([this] { ClickBanner(); });
  bannerStrip_ = strip->object();
  bannerStrip_->SetActive(false);
}

void StandInHost::RegisterBanner(network_b::Banner* banner) {
  auto& l = b.banners;
  l.erase(std::remove_if(l.begin(), l.end(), [](const auto& w) { return w.expired(); }), l.end());
  for (const auto& w : l)
    if (w.lock().get() == banner) return;
  l.push_back(std::static_pointer_cast<network_b::Banner>(banner->shared_from_this()));
}

bool StandInHost::bannerDrawn() const { return bannerStrip_ && bannerStrip_->activeSelf(); }

void StandInHost::UpdateBanner() {
  bool drawn = false;
  for (const auto& w : b.banners)
    if (auto p = w.lock(); p && p->visible() && p->IsLoaded()) drawn = true;
  if (bannerStrip_ && bannerStrip_->activeSelf() != drawn) bannerStrip_->SetActive(drawn);
}

void StandInHost::ClickBanner() {
  for (const auto& w : b.banners)
    if (auto p = w.lock(); p && p->visible() && p->IsLoaded()) {
      // The ad opens its page outside the game; the player comes back.
      Emit(p->opening);
      Emit(p->leftApplication);
      Emit(p->closed);
      return;
    }
}

}  // namespace adsim
