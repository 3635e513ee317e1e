#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"

// A quiet line on the HUD while progress cannot be stored (a read-only or
// unlockable data folder, a full disk): coins and levels then last only
// for this run, and the player should know.
class SaveNotice : public eng::Behaviour {
 public:
  eng::UiText* label = nullptr;
  void LateUpdate() override;

 private:
  int shown_ = -1;
};
