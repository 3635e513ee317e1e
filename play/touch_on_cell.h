#pragma once
#include "engine/behaviour.h"

// The touch receiver of a cell object: reports a press on the cell, and the
// pointer moving onto it while a trace is held, to the board by the cell
// object's name. It needs a HitArea on the same object.
class TouchOnCell : public eng::Behaviour {
 public:
  void OnPointerDown() override;
  void OnPointerEnter() override;
};
