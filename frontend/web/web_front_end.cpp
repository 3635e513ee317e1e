#include "frontend/web/web_front_end.h"

#include <emscripten.h>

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

int WebFrontEnd::Run(World& world, const RunOptions& options) {
  StartLoop(world, options);
  // main()'s frame, and the world in it, stay alive while the page runs.
  emscripten_exit_with_live_runtime();
  return 0;
}

}  // namespace eng::web

namespace eng {

std::unique_ptr<FrontEnd> MakePlatformFrontEnd() { return std::make_unique<web::WebFrontEnd>(); }

}  // namespace eng
