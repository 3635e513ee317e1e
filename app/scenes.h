#pragma once
#include <string>

namespace eng {
class World;
}

inline const std::string kTitleScene = "StartScene";
inline const std::string kGameScene = "GameScene";

// Registers the title scene and the game scene with the world.
void RegisterScenes(eng::World& world);
