#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"

// Shows the stored coin balance in a label, on the frame it changes, and
// lets each change rise from the label as "+400" or "−150" with the coin
// sound. Large balances are written short ("12.3K", "2.1B") and the text
// shrinks where it would still be wider than `maxWidth`.
class CoinBalance : public eng::Behaviour {
 public:
  eng::UiText* label = nullptr;
  float maxWidth = 0.0f;               // pixels; 0: no limit
  eng::Object* floatParent = nullptr;  // where the rising texts live (never hidden with the label)
  eng::Vec2 floatFrom;                 // screen point the rising texts start at, below the label
  float floatSize = 40.0f;
  float floatRise = 120.0f;  // pixels over the whole rise

  void LateUpdate() override;

  // The balance as the pill shows it: in full below 10,000, else three
  // figures and a unit, rounded down so it never shows more than there is.
  static std::string Compact(int coins);
  // A bold text's width at `size` pixels, from the bundled face's advances.
  static float EstimateWidth(const std::string& text, float size);

 private:
  float baseSize_ = 0.0f;
  bool shown_ = false;
  int last_ = 0;
};

// A text that rises and fades over `seconds`, then goes away.
class RisingText : public eng::Behaviour {
 public:
  float rise = 120.0f;
  float seconds = 1.0f;
  void Start() override;
  void Update() override;

 private:
  double startTime_ = 0.0;
  eng::Vec2 from_;
  eng::Color color_;
};
