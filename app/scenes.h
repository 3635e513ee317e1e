#pragma once
#include "common/scene_names.h"

namespace eng {
class World;
}

// Registers the title scene and the game scene with the world.
void RegisterScenes(eng::World& world);
