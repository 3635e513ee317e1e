/*
 * Drives a game world by hand for unit tests: the constructor wires it to local services and
 * registers the scenes, and time passes only when a helper runs frames.
 */
#include "tests/support/test_world.h"

#include "app/scenes.h"
#include "board/game_scene.h"
#include "common/game_config.h"

TestWorld::TestWorld(int w, int h, float dpi, std::uint64_t seed, std::string assetsRoot)
    : services(assetsRoot.empty() ? std::string(NUMTRAIL_SOURCE_DIR) + "/assets" : assetsRoot,
               std::string(NUMTRAIL_SOURCE_DIR) + "/assets", seed) {
  world = std::make_unique<eng::World>(services.platform(), eng::ScreenInfo{w, h, dpi});
  RegisterScenes(*world);
}

// The world was built on the services' platform, so it goes first.
TestWorld::~TestWorld() { world.reset(); }

void TestWorld::Frames(int n) {
  for (int k = 0; k < n; ++k) world->Frame(1.0 / 60.0);
}

void TestWorld::Down(float x, float y) {
  world->PushPointer({eng::PointerEvent::Type::Down, {x, y}});
  Frames(1);
}

void TestWorld::Move(float x, float y) {
  world->PushPointer({eng::PointerEvent::Type::Move, {x, y}});
  Frames(1);
}

void TestWorld::Up() {
  world->PushPointer({eng::PointerEvent::Type::Up, world->input().position});
  Frames(1);
}

void TestWorld::LoadGame() { world->LoadSceneNow(kGameScene); }

void TestWorld::BuildGame() {
  LoadGame();
  // Gives up after 120 frames, 2 s of game time, without reporting a failure.
  for (int k = 0; k < 120 && !(GameScene::Inst && GameScene::Inst->built); ++k) Frames(1);
}
