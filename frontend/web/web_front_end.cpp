#include "frontend/web/web_front_end.h"

#include <emscripten.h>

#include "frontend/headless/headless_front_end.h"
#include "frontend/level_pack.h"
#include "frontend/web/local_storage_backend.h"
#include "frontend/web/web_audio.h"
#include "frontend/web/web_loop.h"
#include "frontend/web/web_url.h"

namespace eng::web {

std::unique_ptr<SettingsStore> WebFrontEnd::OpenStore(const std::string& /*dataDir*/, Log& log) {
  return OpenPageStore(log);
}

std::unique_ptr<Audio> WebFrontEnd::MakeAudio(Log& log) {
  auto audio = std::make_unique<WebAudio>();
  audio->SetLog(&log);
  return audio;
}

std::unique_ptr<UrlOpener> WebFrontEnd::MakeUrlOpener(Log& log) { return std::make_unique<WebUrlOpener>(log); }

// The bundle's place in the virtual file system (web.cmake preloads it).
Assets::Reader WebFrontEnd::AssetReader() { return LevelPackReader("/assets", "/assets/levels.txt"); }

int WebFrontEnd::Run(World& world, const RunOptions& options) {
  StartLoop(world, options);
  // main()'s frame, and the world in it, stay alive while the page runs.
  emscripten_exit_with_live_runtime();
  return 0;
}

}  // namespace eng::web

namespace eng {

// Headless here is the command line under node (the scenario tests): no
// threads, no offscreen painter, files through node.
std::unique_ptr<FrontEnd> MakeFrontEnd(bool headless) {
  if (!headless) return std::make_unique<web::WebFrontEnd>();
  headless::HeadlessFrontEnd::Traits t;
  t.threads = false;
  return std::make_unique<headless::HeadlessFrontEnd>(std::move(t));
}

}  // namespace eng
