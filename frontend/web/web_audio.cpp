/*
 * Gives each sound path a clip number, announces new clips to the page, and makes the samples only
 * when the page asks through nt_sound. Those exported calls reach the live object through g_audio;
 * with none alive they answer null and 0. Every render reuses one buffer, so nt_sound_length
 * counts the latest render and must be read after nt_sound and before the next clip is asked for.
 */
#include "frontend/web/web_audio.h"

#include <emscripten.h>

#include "engine/tone_synth.h"

namespace eng::web {

namespace {
WebAudio* g_audio = nullptr;

// clang-format off
EM_JS(void, JsLoadClip, (int clip, const char* name, int rate), {
  if (Module.numtrailPage) Module.numtrailPage.loadClip(clip, UTF8ToString(name), rate);
});
EM_JS(void, JsPlayClip, (int clip, float volume), {
  if (Module.numtrailPage) Module.numtrailPage.playClip(clip, volume);
});
EM_JS(void, JsBuzz, (int ms), {
  if (Module.numtrailPage && Module.numtrailPage.buzz) Module.numtrailPage.buzz(ms);
});
// clang-format on

std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

WebAudio::WebAudio() { g_audio = this; }

WebAudio::~WebAudio() {
  // If a newer WebAudio has taken over the pointer, destroying the older one leaves it connected.
  if (g_audio == this) g_audio = nullptr;
}

Audio::Clip WebAudio::Load(const std::string& path) {
  auto it = byPath_.find(path);
  // A path loaded twice keeps its first number, and the page hears of it once.
  if (it != byPath_.end()) return it->second;
  const Clip c = next_++;
  byPath_[path] = c;
  JsLoadClip(c, FileName(path).c_str(), kToneRate);
  return c;
}

const std::vector<std::int16_t>* WebAudio::Render(Clip clip) {
  rendered_.clear();
  for (const auto& [path, c] : byPath_) {
    if (c != clip) continue;
    if (synth_ && synth_(FileName(path), rendered_)) return &rendered_;
    if (log_) log_->Error("cannot load the sound " + path);
    return nullptr;
  }
  return nullptr;
}

void WebAudio::PlaySamples(Clip clip, float volume) { JsPlayClip(clip, volume); }

void WebAudio::Vibrate(int ms) { JsBuzz(ms); }

}  // namespace eng::web

extern "C" {

// The clip's samples for the page: their address (16-bit, in the wasm's
// memory until the next call), or null when there are none;
// nt_sound_length() is their count.
EMSCRIPTEN_KEEPALIVE const std::int16_t* nt_sound(int clip) {
  const std::vector<std::int16_t>* pcm = eng::web::g_audio ? eng::web::g_audio->Render(clip) : nullptr;
  // An empty vector's data() need not be null, so a clip without samples is turned into null here.
  return pcm && !pcm->empty() ? pcm->data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int nt_sound_length() { return eng::web::g_audio ? eng::web::g_audio->RenderedLength() : 0; }
}
