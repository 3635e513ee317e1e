/*
 * Moves its own sprite onto the newest cell of the traced path while the pointer is down, and
 * otherwise hides it by zeroing both alphas, leaving the object itself active.
 */
#include "play/press_mark.h"

#include "board/game_scene.h"
#include "engine/object.h"

void PressMark::LateUpdate() {
  GameScene* gs = GameScene::Inst;
  eng::Sprite* ring = object()->sprite();
  if (!ring) return;
  const bool held = gs && gs->mouseDown && !gs->touchPath.empty();
  if (!held) {
    ring->color.a = 0;
    ring->outline.a = 0;
    return;
  }
  const Coord& c = gs->touchPath.back();
  if (!gs->cellPositions.contains(c.i, c.j) || !gs->cellObjs.contains(c.i, c.j) || !gs->cellObjs(c.i, c.j).inst) return;
  eng::Object* cell = gs->cellObjs(c.i, c.j).inst;
  object()->SetPosition(cell->position());
  object()->localScale = cell->lossyScale();
  ring->color.a = 60;
  ring->outline.a = 255;
}
