#pragma once
#include <memory>

#include "engine/components.h"
#include "ui/modal_panel.h"

// The hint/coin offer panel: a paid hint or a rewarded video, told apart by
// `type`. The HUD fills the texts and the type just before showing it.
class HintPanel : public ModalPanel {
 public:
  ENG_LOOKUP_CLASS(HintPanel, ModalPanel)
  HintPanel() : ModalPanel(GateHolder::kHintPanel) {}
  eng::Button* btnClose = nullptr;
  eng::Button* btnOK = nullptr;
  eng::UiText* txtTitle = nullptr;
  eng::UiText* txtContent = nullptr;
  int type = 0;  // a HintPanelType value

  void Start() override;

  void BtnClose();
  void BtnOK();

 private:
  void ConfirmAfter(float _w);
  // Alive while a confirm step waits: the token lives in that step, so it
  // goes when the step acts or ends with the panel.
  std::weak_ptr<int> confirmWaiting_;
};
