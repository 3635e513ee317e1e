#pragma once
#include "app/options.h"

namespace eng {
class FrontEnd;
}

// Sets up the services the front end supplies, opens the title scene and
// runs the front end's loop, a script or the autoplayer. Returns the process
// exit code.
int RunApp(const AppOptions& options, eng::FrontEnd& frontEnd);
