#include "frontend/sdl/sdl_front_end.h"

// Programs that link the window code in (tests, tools, benchmarks) run on it
// directly; the game itself loads it as a module (frontend/posix/desktop_front_end).
namespace eng {

std::unique_ptr<FrontEnd> MakePlatformFrontEnd() { return std::make_unique<sdl::SdlFrontEnd>(); }

}  // namespace eng
