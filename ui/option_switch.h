#pragma once
#include <functional>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/object.h"

// A switch of the settings panel: a row with a label and a track whose knob
// sits right when the option is on. A click flips the option at once (it is
// kept across launches by its owner) and the row shows it on the same frame.
class OptionSwitch : public eng::Behaviour {
 public:
  eng::Button* button = nullptr;
  eng::UiRect* track = nullptr;
  eng::Object* knob = nullptr;
  float knobTravel = 0.0f;  // pixels from off to on
  std::function<bool()> get;
  std::function<void(bool)> set;

  void Awake() override;
  // Shows the option's state on the track (the layout calls it once too).
  void Show();
};
