#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"

// Shown in place of a board when a level cannot be built (its file is
// missing or holds nothing usable): says so, and leads on to the next level
// or back to the title, so the player is never left on an empty board.
// Its object is named canvasError.
class LevelErrorPanel : public eng::Behaviour {
 public:
  ENG_LOOKUP_CLASS(LevelErrorPanel, eng::Behaviour)
  eng::UiText* txtTitle = nullptr;
  eng::UiText* txtContent = nullptr;
  eng::Button* btnNext = nullptr;  // hidden when there is no next level
  eng::Button* btnTitle = nullptr;

  void Start() override;

  // `level` is the zero-based index of the level that could not be built.
  void Show(int level, bool hasNext);
  void BtnNext();
  void BtnTitle();
};
