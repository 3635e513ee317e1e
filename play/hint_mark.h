#pragma once
#include "engine/behaviour.h"

// Rings a cell while its digit shows the hint colour, so a hinted path
// stands out by shape and brightness too, not by its hue alone.
class HintMark : public eng::Behaviour {
 public:
  eng::Object* ring = nullptr;  // a child of the cell, hidden until hinted
  void LateUpdate() override;
};
