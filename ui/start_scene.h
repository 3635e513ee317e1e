#pragma once
#include "engine/behaviour.h"

// Drives the title scene: one world unit is 100 screen pixels, and the play
// button opens the game.
class StartScene : public eng::Behaviour {
 public:
  ENG_LOOKUP_CLASS(StartScene, eng::Behaviour)
  void Awake() override;
  void Start() override {}

  void BtnPlay();
};
