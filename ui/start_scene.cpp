/*
 * Sets up the title camera and opens the game scene on play.
 */
#include "ui/start_scene.h"

#include "common/common.h"
#include "common/scene_names.h"
#include "engine/world.h"

void StartScene::Awake() {
  const float h = static_cast<float>(world().screen().height);
  // Half the height in units: 1334 pixels give 6.67.
  world().camera().orthoSize = h / 100.0f * 0.5f;
}

void StartScene::BtnPlay() {
  Common::PlayClick();
  world().LoadScene(kGameScene);
}
