#pragma once
#include "engine/components.h"
#include "ui/modal_panel.h"

// The how-to-play panel. What it shows is layout; it only knows how to close.
class GuidePanel : public ModalPanel {
 public:
  ENG_LOOKUP_CLASS(GuidePanel, ModalPanel)
  GuidePanel() : ModalPanel(GateHolder::kGuidePanel) {}
  eng::Button* btnClose = nullptr;

  void Start() override;

  void BtnClose();
};
