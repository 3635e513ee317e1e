#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"

// Shows the stored coin balance in a label, on the frame it changes, and
// lets each change rise from the label as "+400" or "−150".
class CoinBalance : public eng::Behaviour {
 public:
  eng::UiText* label = nullptr;
  eng::Object* floatParent = nullptr;  // where the rising texts live (never hidden with the label)
  eng::Vec2 floatFrom;                 // screen point the rising texts start at, below the label
  float floatSize = 40.0f;
  float floatRise = 120.0f;  // pixels over the whole rise

  void LateUpdate() override;

 private:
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
