#include "play/touch_on_cell.h"

#include "board/game_scene.h"
#include "engine/object.h"
#include "engine/world.h"

void TouchOnCell::OnPointerDown() {
  // A press over the HUD or an open panel belongs to the interface.
  if (world().input().overUi) return;
  GameScene* gs = GameScene::Inst;
  if (!gs || !gs->touchAllowed) return;
  gs->mouseDown = true;
  gs->JustTouchOn(object()->name());
}

void TouchOnCell::OnPointerEnter() {
  if (world().input().overUi) return;
  GameScene* gs = GameScene::Inst;
  if (!gs || !gs->touchAllowed || !gs->mouseMoving) return;
  gs->JustTouchOn(object()->name());
}
