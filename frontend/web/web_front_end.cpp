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

extern "C" {
// A file the page fetched, by its path in the game's files: the bytes are
// copied, the caller frees both.
EMSCRIPTEN_KEEPALIVE void nt_add_file(const char* path, const char* bytes, int length) {
  if (!path || length < 0 || (!bytes && length > 0)) return;
  eng::web::BundleReader::Add(path, std::string(bytes ? bytes : "", static_cast<std::size_t>(length)));
}
}
