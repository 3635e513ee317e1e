#pragma once
#include <optional>
#include <string>

#include "engine/math.h"

namespace eng {
class World;
}

// Public operations that no control calls, reachable from scripts (`call OP`)
// and the windowed game's developer keys.
bool IsGameCall(const std::string& op);
// Runs one; false with a message when it cannot run now.
bool RunGameCall(const std::string& op, std::string& error);

// Screen point of the centre of cell (i, j) of the built board.
std::optional<eng::Vec2> CellScreenCenter(eng::World& world, int i, int j);
