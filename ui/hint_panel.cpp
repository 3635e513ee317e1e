#include "ui/hint_panel.h"

#include "board/game_scene.h"
#include "common/common.h"
#include "common/progress.h"
#include "engine/object.h"

void HintPanel::Start() {
  if (btnClose) btnClose->AddListener([this] { BtnClose(); });
  if (btnOK) btnOK->AddListener([this] { BtnOK(); });
}

void HintPanel::BtnClose() {
  Common::PlayClick();
  CloseAfter(0.1f);
}

void HintPanel::BtnOK() {
  Common::PlayClick();
  ConfirmAfter(0.1f);
}

void HintPanel::ConfirmAfter(float _w) {
  // One confirm per OK at a time: a second tap within the wait would ask for
  // a second video (the panel stays up for a video) and pay twice.
  if (!confirmWaiting_.expired()) return;
  auto token = std::make_shared<int>(0);
  confirmWaiting_ = token;
  StartSequence(_w, [this, token] {
    if (type == static_cast<int>(HintPanelType::MoreCoin)) {
      // The panel stays up until a reward arrives or the player closes it.
      Common::CallReward();
    } else if (type == static_cast<int>(HintPanelType::Hint)) {
      ReleaseHold();
      if (GameScene::Inst) GameScene::Inst->ShowHint();
      // The price and the board that shows the hint, in one commit.
      Progress::SpendOnHint();
      object()->SetActive(false);
    }
  });
}
