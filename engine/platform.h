#pragma once
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/open_url.h"
#include "engine/random.h"
#include "engine/settings_store.h"

namespace eng {

// Screen size in pixels and density in dots per inch (0: not reported).
struct ScreenInfo {
  int width = 1080;
  int height = 2340;
  float dpi = 420.0f;
};

// Screen pixels per density-independent pixel (160 dpi). A platform that
// reports no density gets a unit from the screen height instead, as if the
// screen were a phone about 667 dp tall.
inline float PixelsPerDp(const ScreenInfo& s) {
  if (s.dpi > 0.0f) return s.dpi / 160.0f;
  return s.height > 0 ? static_cast<float>(s.height) / 667.0f : 1.0f;
}

// The services a front end hands to the world. Non-owning.
struct Platform {
  Log* log = nullptr;
  SettingsStore* store = nullptr;
  Random* random = nullptr;
  Audio* audio = nullptr;
  UrlOpener* url = nullptr;
  Assets* assets = nullptr;
};

}  // namespace eng
