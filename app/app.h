#pragma once
#include "app/options.h"

// Sets up the services, opens the title scene and runs the window, a script
// or the autoplayer. Returns the process exit code.
int RunApp(const AppOptions& options);
