#include "frontend/headless/headless_front_end.h"

#include "engine/world.h"
#include "frontend/file_store.h"

namespace eng::headless {

std::unique_ptr<SettingsStore> HeadlessFrontEnd::OpenStore(const std::string& dataDir, Log& log) {
  const std::string folder = dataDir.empty() && traits_.preferenceFolder ? traits_.preferenceFolder() : "";
  return frontend::OpenFileStore(dataDir, folder, log);
}

std::unique_ptr<Audio> HeadlessFrontEnd::MakeAudio(Log& log) {
  auto audio = std::make_unique<Audio>();
  audio->SetLog(&log);
  return audio;
}

std::unique_ptr<UrlOpener> HeadlessFrontEnd::MakeUrlOpener(Log& /*log*/) { return std::make_unique<UrlOpener>(); }

std::unique_ptr<ShotWriter> HeadlessFrontEnd::MakeShotWriter(Log& log, const Assets& assets) {
  return traits_.shots ? traits_.shots(log, assets) : nullptr;
}

int HeadlessFrontEnd::Run(World& world, const RunOptions& /*options*/) {
  world.log().Error("a headless run needs a script or the autoplayer");
  return 2;
}

}  // namespace eng::headless
