#include "ui/hint_panel.h"

#include "board/game_scene.h"
#include "common/common.h"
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

void HintPanel::CloseAfter(float _w) {
  StartSequence(_w, [this] {
    if (GameScene::Inst) GameScene::Inst->SetTouchAllowedState(true);
    object()->SetActive(false);
  });
}

void HintPanel::ConfirmAfter(float _w) {
  StartSequence(_w, [this] {
    if (type == static_cast<int>(HintPanelType::MoreCoin)) {
      // The panel stays up until a reward arrives or the player closes it.
      Common::CallReward();
    } else if (type == static_cast<int>(HintPanelType::Hint)) {
      if (GameScene::Inst) {
        GameScene::Inst->SetTouchAllowedState(true);
        GameScene::Inst->ShowHint();
      }
      Common::SetInt(Common::KEY_TOTAL_COIN, Common::GetInt(Common::KEY_TOTAL_COIN) - Common::COIN_PER_HINT);
      object()->SetActive(false);
    }
  });
}
