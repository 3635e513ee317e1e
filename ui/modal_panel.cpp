/*
 * Ends a panel's hold on the board's touch gate or passes it on; without a game scene only the
 * hiding remains.
 */
#include "ui/modal_panel.h"

#include "board/game_scene.h"
#include "engine/object.h"

void ModalPanel::CloseAfter(float _w) {
  StartSequence(_w, [this] {
    ReleaseHold();
    object()->SetActive(false);
  });
}

void ModalPanel::PassHoldTo(GateHolder next) {
  if (GameScene::Inst) GameScene::Inst->touchAllowed.Pass(holder_, next);
}

void ModalPanel::ReleaseHold() {
  if (GameScene::Inst) GameScene::Inst->touchAllowed.Release(holder_);
}
