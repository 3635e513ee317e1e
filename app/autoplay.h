#pragma once
#include "app/options.h"

namespace eng {
class World;
}

// Plays options.autoplay levels from the stored one the way a player does:
// reads the digits shown on the board, finds each remaining target by
// searching them for a chain of neighbouring cells, traces it with pointer
// events and moves on with the level-complete panel's next button.
// Writes one line per level and a summary to stdout; returns 0 when every
// level was completed, 1 otherwise. Expects the title scene to be loaded.
int RunAutoplay(eng::World& world, const AppOptions& options);
