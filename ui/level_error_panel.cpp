/*
 * Fills in and shows the notice for a level that cannot be built, then leaves it by loading the
 * game or title scene.
 */
#include "ui/level_error_panel.h"

#include "common/common.h"
#include "common/scene_names.h"
#include "engine/object.h"
#include "engine/world.h"

void LevelErrorPanel::Start() {
  if (btnNext) btnNext->AddListener([this] { BtnNext(); });
  if (btnTitle) btnTitle->AddListener([this] { BtnTitle(); });
}

void LevelErrorPanel::Show(int level, bool hasNext) {
  // Players count from one: index 4 reads "LEVEL 5".
  if (txtTitle) txtTitle->text = "LEVEL " + std::to_string(level + 1) + " CANNOT BE PLAYED";
  if (txtContent)
    txtContent->text =
        std::string("ITS LEVEL FILE IS MISSING OR DAMAGED.") + (hasNext ? " YOU CAN GO ON WITH THE NEXT LEVEL." : "");
  // Set on every call, so the button also comes back after a showing without a next level.
  if (btnNext && btnNext->object()) btnNext->object()->SetActive(hasNext);
  object()->SetActive(true);
}

void LevelErrorPanel::BtnNext() {
  Common::PlayClick();
  world().LoadScene(kGameScene);
}

void LevelErrorPanel::BtnTitle() {
  Common::PlayClick();
  world().LoadScene(kTitleScene);
}
