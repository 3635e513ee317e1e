#pragma once
#include "engine/behaviour.h"

// Puts the text label of every direct child one drawing layer above this
// object's sprite, so labels never sink under their own sprite.
class TxtFloatUp : public eng::Behaviour {
 public:
  ENG_LOOKUP_CLASS(TxtFloatUp, eng::Behaviour)
  void Start() override;
};
