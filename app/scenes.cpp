#include "app/scenes.h"

#include "app/layouts.h"
#include "engine/world.h"

void RegisterScenes(eng::World& world) {
  world.RegisterScene(kTitleScene, [](eng::World& w) {
    BuildTitleLayout(w);
    BuildAdWrappers(w);
  });
  world.RegisterScene(kGameScene, [](eng::World& w) {
    BuildBoardLayout(w);
    BuildHudLayout(w);
  });
}
