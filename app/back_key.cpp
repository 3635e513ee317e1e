#include "app/back_key.h"

#include <string>
#include <vector>

#include "app/scenes.h"
#include "engine/object.h"
#include "engine/world.h"

namespace {

// The buttons that close what they sit on: panels, the ad stand-ins' close
// and skip.
bool IsCloseButton(const std::string& name) {
  return name == "btnClose" || name == "btnAdClose" || name == "btnAdSkip";
}

}  // namespace

bool GoBack(eng::World& world) {
  // Only what a press can reach counts: a panel's backdrop hides the buttons
  // under it, so the first close button found belongs to the top-most layer.
  static thread_local std::vector<eng::World::ButtonView> buttons;
  world.ReachableButtons(buttons);
  for (const auto& b : buttons) {
    if (!IsCloseButton(b.obj->name())) continue;
    // Its listeners keep their own rules (sound, timed close, the gate).
    b.obj->button()->Click();
    return true;
  }
  if (world.sceneName() == kGameScene) {
    world.LoadScene(kTitleScene);
    return true;
  }
  return false;
}
