/*
 * Checks the form of an address before SDL is asked to open it; a refusal or an SDL failure is
 * logged and returned as false.
 */
#include "frontend/sdl/sdl_url.h"

#include <SDL.h>

#include <cctype>

namespace eng::sdl {

bool SdlUrlOpener::IsOpenableAddress(const std::string& url) {
  // scheme ":" rest, the scheme a letter then letters, digits, "+", "-", ".".
  const auto colon = url.find(':');
  // Refuses "page" (no colon), ":x" (no scheme) and "http:" (nothing after the colon).
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t k = 1; k < colon; ++k) {
    const char c = url[k];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  for (const char c : url) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and do not fall under the 0x20
    // test.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool SdlUrlOpener::Open(const std::string& url) {
  eng::UrlOpener::Open(url);  // remembers what was asked
  if (!IsOpenableAddress(url)) {
    log_.Error("not an address that can be opened: \"" + PrintableAddress(url) + "\"");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.Error("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng::sdl
