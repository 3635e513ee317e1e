#pragma once
#include "engine/world.h"
#include "frontend/front_end.h"

namespace eng::web {

// Makes the world the page's game: from now on the page's animation frames
// step it (exported nt_* calls) until the page goes away.
void StartLoop(World& world, const RunOptions& options);

}  // namespace eng::web
