#pragma once
#include <string>

#include "engine/log.h"
#include "engine/open_url.h"

namespace eng::sdl {

// Opens addresses with the system's browser or store through SDL_OpenURL,
// which hands the address over as one argument (never through a shell).
// Only absolute addresses (scheme:...) without spaces or control characters
// are passed on, so an address can never be read as an option by the helper.
class SdlUrlOpener : public eng::UrlOpener {
 public:
  explicit SdlUrlOpener(eng::Log& log) : log_(log) {}
  bool Open(const std::string& url) override;

  static bool IsOpenableAddress(const std::string& url);

 private:
  eng::Log& log_;
};

}  // namespace eng::sdl
