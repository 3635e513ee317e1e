/*
 * Opens no window: RunWindowed ignores both arguments and returns 1.
 */
#include "engine/frontend/sdl/window_app.h"

namespace eng::sdl {

int RunWindowed(eng::World&, const WindowOptions&) { return 1; }

}  // namespace eng::sdl
