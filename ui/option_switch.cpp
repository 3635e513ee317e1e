#include "ui/option_switch.h"

#include "common/common.h"
#include "ui/ui_kit.h"

void OptionSwitch::Awake() {
  if (!button) return;
  button->AddListener([this] {
    if (!get || !set) return;
    const bool on = !get();
    // The click is heard when sound stays on or has just come on.
    if (!on) Common::PlayClick();
    set(on);
    if (on) Common::PlayClick();
    Show();
  });
}

void OptionSwitch::Show() {
  const bool on = get && get();
  if (track) track->color = on ? ui::palette::green : ui::palette::background;
  if (knob) knob->look.offset = {on ? knobTravel : 0.0f, 0.0f};
}
