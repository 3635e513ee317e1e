#include "ui/coin_balance.h"

#include <algorithm>
#include <string>

#include "common/common.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"
#include "ui/ui_kit.h"

void CoinBalance::LateUpdate() {
  if (!label) return;
  const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
  if (shown_ && coins == last_) return;
  label->text = std::to_string(coins);
  const bool first = !shown_;
  // Wide: the stored balance may jump across most of the 32-bit range.
  const long long delta = static_cast<long long>(coins) - last_;
  shown_ = true;
  last_ = coins;
  if (first || !floatParent) return;
  const std::string text = delta > 0 ? "+" + std::to_string(delta) : "\u2212" + std::to_string(-delta);
  eng::UiText* t = eng::UiLabel(world(), "txtCoinFloat", floatParent, floatFrom, text, floatSize,
                                delta > 0 ? ui::palette::gold : ui::palette::text, true);
  auto* rise = t->object()->Add<RisingText>();
  rise->rise = floatRise;
}

void RisingText::Start() {
  startTime_ = world().time();
  from_ = object()->position();
  if (auto* t = object()->Get<eng::UiText>()) color_ = t->color;
}

void RisingText::Update() {
  const float k = std::clamp(static_cast<float>((world().time() - startTime_) / seconds), 0.0f, 1.0f);
  object()->SetPosition({from_.x, from_.y + rise * k});
  if (auto* t = object()->Get<eng::UiText>()) {
    eng::Color c = color_;
    // Holds for the first half, then fades.
    c.a = static_cast<std::uint8_t>(255.0f * std::clamp(2.0f - 2.0f * k, 0.0f, 1.0f));
    t->color = c;
  }
  if (k >= 1.0f) world().Destroy(object());
}
