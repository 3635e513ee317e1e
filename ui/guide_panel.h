#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"

// The how-to-play panel. What it shows is layout; it only knows how to close.
class GuidePanel : public eng::Behaviour {
 public:
  eng::Button* btnClose = nullptr;

  void Start() override;

  void BtnClose();

 private:
  void CloseAfter(float _w);
};
