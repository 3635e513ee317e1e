#include "ads/sdk/stand_in_look.h"

#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"

namespace adsim::look {

eng::Button* LabelButton(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec2 at, float width,
                         float height, const std::string& label, float size) {
  eng::UiRect* r = eng::UiBox(w, name, parent, at, width, height, kButton, height * 0.5f, true);
  eng::UiLabel(w, "adText", r->object(), at, label, size, kWhite, true);
  return r->object()->Add<eng::Button>();
}

float BannerHeight(const eng::World& w) {
  const float dpi = w.screen().dpi > 0.0f ? w.screen().dpi : 160.0f;
  // At 1920 pixels and 320 dpi the height is 960 dp, which gives a 90 dp banner, or 180 pixels.
  const float heightDp = static_cast<float>(w.screen().height) * 160.0f / dpi;
  const float dp = heightDp <= 400.0f ? 32.0f : heightDp <= 720.0f ? 50.0f : 90.0f;
  return dp * dpi / 160.0f;
}

}  // namespace adsim::look
