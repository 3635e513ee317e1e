/*
 * Compares the stored coin total with the last one shown on every late update and, when they
 * differ, rewrites and refits the label. A change after the first showing also plays the coin
 * sound and, given a parent, spawns a label carrying a RisingText. From then on that text moves,
 * fades and finally destroys its own object, without the balance keeping track of it.
 */
#include "ui/coin_balance.h"

#include <algorithm>
#include <string>

#include "common/common.h"
#include "common/game_sounds.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"
#include "ui/ui_kit.h"

void CoinBalance::LateUpdate() {
  if (!label) return;
  const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
  // The flag matters for a first balance of 0, which equals the initial last_ and would otherwise
  // leave the label unwritten.
  if (shown_ && coins == last_) return;
  // Kept once, because the size is overwritten below; fitting from a shrunk size could never let
  // the text grow back.
  if (baseSize_ == 0.0f) baseSize_ = label->size;
  label->text = Compact(coins);
  const float wide = EstimateWidth(label->text, baseSize_);
  // At 40 pixels "12.3K" is estimated at 106.6 wide, so a limit of 80 brings the size down to
  // about 30.
  label->size = maxWidth > 0.0f && wide > maxWidth ? baseSize_ * maxWidth / wide : baseSize_;
  const bool first = !shown_;
  // Wide: the stored balance may jump across most of the 32-bit range.
  const long long delta = static_cast<long long>(coins) - last_;
  shown_ = true;
  last_ = coins;
  // The first balance is neither gain nor loss, so it stays silent and sends up no text.
  if (first) return;
  GameSounds::Coins();
  if (!floatParent) return;
  const std::string text = delta > 0 ? "+" + std::to_string(delta) : "\u2212" + std::to_string(-delta);
  eng::UiText* t = eng::UiLabel(world(), "txtCoinFloat", floatParent, floatFrom, text, floatSize,
                                delta > 0 ? ui::palette::gold : ui::palette::text, true);
  auto* rise = t->object()->Add<RisingText>();
  rise->rise = floatRise;
}

std::string CoinBalance::Compact(int coins) {
  const long long v = coins;
  const long long a = v < 0 ? -v : v;
  const std::string sign = v < 0 ? "-" : "";
  if (a < 10000) return std::to_string(v);
  struct Unit {
    long long size;
    char name;
  };
  const Unit units[] = {{1000000000LL, 'B'}, {1000000LL, 'M'}, {1000LL, 'K'}};
  for (const Unit& u : units) {
    if (a < u.size) continue;
    const long long whole = a / u.size;
    // One decimal while the figure is below 100: 12.3K, 2.1B; 123K.
    if (whole < 100) {
      // 12345 gives 123450 / 1000 = 123, whose last digit 3 makes "12.3K"; 12050 gives 0 and is
      // written "12K".
      const long long tenth = a * 10 / u.size % 10;
      return sign + std::to_string(whole) + (tenth ? "." + std::to_string(tenth) : "") + u.name;
    }
    return sign + std::to_string(whole) + u.name;
  }
  return std::to_string(v);
}

float CoinBalance::EstimateWidth(const std::string& text, float size) {
  // Advances of the bold face, in ems, a touch generous.
  float em = 0.0f;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      em += 0.575f;
    else if (c == '.')
      em += 0.28f;
    else if (c == 'M')
      em += 0.89f;
    else if (c == '-')
      em += 0.32f;
    else
      em += 0.66f;
  }
  return em * size;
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
