/*
 * Counts the found targets on every late update and rewrites the label only when a number differs.
 */
#include "ui/found_progress.h"

#include <string>

#include "board/game_scene.h"

void FoundProgress::LateUpdate() {
  GameScene* gs = GameScene::Inst;
  if (!label || !gs || !gs->built) return;
  int found = 0;
  for (const auto& t : gs->targets) found += t.found ? 1 : 0;
  const int total = static_cast<int>(gs->targets.size());
  // Both start at -1, so a new board writes even its 0 found.
  if (found == found_ && total == total_) return;
  found_ = found;
  total_ = total;
  label->text = std::to_string(found) + " / " + std::to_string(total) + " FOUND";
}
