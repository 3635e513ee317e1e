/*
 * Supplies the services of a run without a window: a plain audio object tied to the given log and
 * a plain URL opener. An interactive run is refused with exit code 2.
 */
#include "frontend/headless/headless_front_end.h"

#include "engine/world.h"

namespace eng::headless {

std::unique_ptr<Audio> HeadlessFrontEnd::MakeAudio(Log& log) {
  auto audio = std::make_unique<Audio>();
  audio->SetLog(&log);
  return audio;
}

std::unique_ptr<UrlOpener> HeadlessFrontEnd::MakeUrlOpener(Log& /*log*/) { return std::make_unique<UrlOpener>(); }

int HeadlessFrontEnd::Run(World& world, const RunOptions& /*options*/) {
  world.log().Error("a headless run needs a script or the autoplayer");
  return 2;
}

}  // namespace eng::headless
