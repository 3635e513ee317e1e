// The window module's one export: the game loads this file when it first
// needs a window, sound, the preference folder or a shot, and finds
// everything else (the engine, the kit, the file code) in the program.
#include "frontend/sdl/sdl_front_end.h"

// Its name is the one DesktopFrontEnd looks up (kWindowModuleEntry).
extern "C" [[gnu::visibility("default")]] eng::FrontEnd* numtrail_window_front_end() {
  return new eng::sdl::SdlFrontEnd();
}
