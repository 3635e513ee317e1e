#pragma once
#include "engine/behaviour.h"

// Rings the cell under the finger while a press is held, from the frame the
// press lands: a one-cell path draws no segment, so without it a tap shows
// nothing on the board.
class PressMark : public eng::Behaviour {
 public:
  void LateUpdate() override;
};
