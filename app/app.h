#pragma once
#include "app/options.h"

namespace eng {
class FrontEnd;
}

// Sets up the services the front end supplies, opens the title scene and
// runs the front end's loop, a script or the autoplayer. Returns the process
// exit code.
int RunApp(const AppOptions& options, eng::FrontEnd& frontEnd);

// The page's run: the same game in the front end's loop alone. It links no
// headless run (a script from a file, the autoplayer) and draws no window
// icon (the page's icons are files of its own); the page's script driver
// still runs on the live game.
int RunInPage(const AppOptions& options, eng::FrontEnd& frontEnd);
