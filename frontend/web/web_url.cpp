/*
 * Passes an address to the browser only after checking its scheme and every byte; a refused one is
 * logged and returns false.
 */
#include "frontend/web/web_url.h"

#include <emscripten.h>

#include <cctype>

namespace eng::web {

namespace {
// clang-format off
EM_JS(void, JsOpenUrl, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  // The prefix must be lower case, since only the address's letters are lowered.
  for (std::size_t k = 0; prefix[k]; ++k)
    if (k >= s.size() || std::tolower(static_cast<unsigned char>(s[k])) != prefix[k]) return false;
  return true;
}
}  // namespace

bool WebUrlOpener::IsWebAddress(const std::string& url) {
  const std::size_t rest = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  if (rest == 0 || rest == url.size()) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool WebUrlOpener::Open(const std::string& url) {
  UrlOpener::Open(url);  // remembers what was asked
  if (!IsWebAddress(url)) {
    log_.Warn("a page opens only web addresses; not opening \"" + PrintableAddress(url) + "\"");
    return false;
  }
  JsOpenUrl(url.c_str());
  // True means the browser was asked; window.open's own result is not looked at.
  return true;
}

}  // namespace eng::web
