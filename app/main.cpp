/*
 * Parses the command line, then exits with 2 and the usage text on stderr for a bad option, 0
 * after help, or the game loop's own result.
 */
#include <cstdio>

#include "app/app.h"
#include "app/options.h"
#include "frontend/make_front_end.h"

int main(int argc, char** argv) {
  AppOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fputs(("numtrail: " + error + "\n" + UsageText()).c_str(), stderr);
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
#ifdef NUMTRAIL_PAGE
  return RunInPage(options, *eng::MakePlatformFrontEnd());
#else
  return RunApp(options, *eng::MakeFrontEnd(options.headless));
#endif
}
