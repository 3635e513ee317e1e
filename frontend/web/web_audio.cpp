#include "frontend/web/web_audio.h"

#include <emscripten.h>

namespace eng::web {

namespace {
// clang-format off
EM_JS(void, JsLoadClip, (int clip, const char* url), {
  if (Module.numtrailPage) Module.numtrailPage.loadClip(clip, UTF8ToString(url));
});
EM_JS(void, JsPlayClip, (int clip, float volume), {
  if (Module.numtrailPage) Module.numtrailPage.playClip(clip, volume);
});
EM_JS(void, JsBuzz, (int ms), {
  if (Module.numtrailPage && Module.numtrailPage.buzz) Module.numtrailPage.buzz(ms);
});
// clang-format on
}  // namespace

Audio::Clip WebAudio::Load(const std::string& path) {
  auto it = byPath_.find(path);
  if (it != byPath_.end()) return it->second;
  const Clip c = next_++;
  byPath_[path] = c;
  // Assets sit beside the page: "/assets/sounds/x.wav" is "assets/sounds/x.wav".
  const std::string url = !path.empty() && path[0] == '/' ? path.substr(1) : path;
  JsLoadClip(c, url.c_str());
  return c;
}

void WebAudio::PlaySamples(Clip clip, float volume) { JsPlayClip(clip, volume); }

void WebAudio::Vibrate(int ms) { JsBuzz(ms); }

}  // namespace eng::web
