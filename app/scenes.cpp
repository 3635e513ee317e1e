#include "app/scenes.h"

#include "app/back_key.h"
#include "app/layouts.h"
#include "board/game_scene.h"
#include "engine/world.h"
#include "ui/game_face.h"

namespace {
// The smallest press area of a button, in density-independent pixels.
constexpr float kMinTouchDp = 48.0f;
}  // namespace

void RegisterScenes(eng::World& world) {
  world.SetMinTouchSize(kMinTouchDp * eng::PixelsPerDp(world.screen()));
  world.SetBackHandler([&world] { return GoBack(world); });
  world.RegisterScene(kTitleScene, [](eng::World& w) {
    BuildTitleLayout(w);
    BuildAdWrappers(w);
  });
  world.RegisterScene(kGameScene, [](eng::World& w) {
    GameScene* board = BuildBoardLayout(w);
    GameFace* face = BuildHudLayout(w);
    // The board writes its caption, trace and end of level on this HUD.
    board->hud = face;
    BuildEffectsLayout(w);
  });
}
