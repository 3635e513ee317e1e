#include "ui/guide_panel.h"

#include "board/game_scene.h"
#include "common/common.h"
#include "engine/object.h"

void GuidePanel::Start() {
  if (btnClose) btnClose->AddListener([this] { BtnClose(); });
}

void GuidePanel::BtnClose() {
  Common::PlayClick();
  CloseAfter(0.1f);
}

void GuidePanel::CloseAfter(float _w) {
  StartSequence(_w, [this] {
    if (GameScene::Inst) GameScene::Inst->SetTouchAllowedState(true);
    object()->SetActive(false);
  });
}
