#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"

// Writes how many of the level's numbers are found ("3 / 16 FOUND") into a
// label, once the board is built and whenever the count changes.
class FoundProgress : public eng::Behaviour {
 public:
  eng::UiText* label = nullptr;
  void LateUpdate() override;

 private:
  int found_ = -1;
  int total_ = -1;
};
