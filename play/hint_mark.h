#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"

// Rings a cell while its digit shows the hint colour, so a hinted path
// stands out by shape and brightness too, not by its hue alone. It sleeps
// between colour changes: whoever sets the digit's colour wakes it.
class HintMark : public eng::Behaviour {
 public:
  ENG_LOOKUP_CLASS(HintMark, eng::Behaviour)
  eng::Object* ring = nullptr;  // a child of the cell, hidden until hinted
  void Start() override;
  void LateUpdate() override;

 private:
  // The cell's digit: its children are made with it and never change.
  const eng::WorldText* digit_ = nullptr;
};
