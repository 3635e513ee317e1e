#pragma once
#include <functional>
#include <string>

#include "engine/world.h"

namespace eng::sdl {

struct WindowOptions {
  std::string title = "Number Trail";
  std::string regularFont;
  std::string boldFont;
  std::function<void(char key)> onDebugKey;  // null unless debugging
};

// Opens a window showing the device screen (world.screen()) scaled to fit,
// letterboxed, and runs frames until the window is closed or Escape is
// pressed. Returns the process exit code.
int RunWindowed(eng::World& world, const WindowOptions& options);

}  // namespace eng::sdl
