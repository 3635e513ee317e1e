#pragma once
#include <vector>

#include "common/coord.h"

// Whoever shows off what the player did hears of it here: a number found, a
// path that spelled nothing, the level done. Told after the board has changed
// and before the path is emptied; a listener only draws and plays sounds,
// never touches the play state.
class PlayFeedback {
 public:
  static PlayFeedback* Inst;

  virtual ~PlayFeedback() = default;
  // `target` indexes GameScene::targets; the path is drawn in `group`.
  virtual void OnFound(int target, int group, const std::vector<Coord>& path) = 0;
  virtual void OnMiss(const std::vector<Coord>& path) = 0;
  virtual void OnLevelComplete() = 0;
};
