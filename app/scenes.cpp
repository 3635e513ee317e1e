#include "app/scenes.h"

#include "app/back_key.h"
#include "app/layouts.h"
#include "engine/world.h"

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
    BuildBoardLayout(w);
    BuildHudLayout(w);
    BuildEffectsLayout(w);
  });
}
