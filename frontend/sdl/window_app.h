#pragma once
#include <functional>
#include <string>

#include "engine/draw_list.h"
#include "engine/world.h"

namespace eng::sdl {

struct WindowOptions {
  std::string title = "Number Trail";
  std::string regularFont;
  std::string boldFont;
  std::function<void(char key)> onDebugKey;  // null unless debugging
  int maxFrames = 0;                         // above 0: close after that many frames (smoke runs)
  // The window's icon, painted once at icon.screenW x icon.screenH (an
  // empty list: the system's default icon).
  eng::DrawList icon;
};

// Opens a window showing the device screen (world.screen()) scaled to fit,
// letterboxed and painted at the window's own pixel density, and runs frames
// (steps of 1/60 s as the kit's frame steps give them, paced to world.targetFrameRate()) until
// the window is closed, or Escape (Back) finds nothing to go back from. The left mouse button or the
// first finger is the pointer; with onDebugKey set, letters a-z go to it.
// Returns the process exit code: 0, or 1 when no window could be opened.
int RunWindowed(eng::World& world, const WindowOptions& options);

}  // namespace eng::sdl
