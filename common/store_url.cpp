/*
 * Reads an address from the configuration and returns it only when its scheme is allowed;
 * otherwise it logs a warning and returns the built-in address. Both public functions go through
 * Checked, and differ in key, fallback and whether the built-in store scheme counts.
 */
#include "common/store_url.h"

#include <cctype>

#include "common/common.h"

namespace {
// The scheme in lower case; empty when the address has none or nothing after it.
std::string SchemeOf(const std::string& url) {
  const auto colon = url.find(':');
  // "https:" has nothing after the colon, so it counts as having no scheme.
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return "";
  std::string scheme;
  for (std::size_t k = 0; k < colon; ++k) {
    const auto c = static_cast<unsigned char>(url[k]);
    // "/a:b" stops here: its first colon belongs to a path, not a scheme.
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

std::string Checked(const GameConfig& config, const char* key, const char* fallback, bool storeScheme, eng::Log& log) {
  const std::string url = config.String(key, fallback);
  const std::string scheme = SchemeOf(url);
  const std::string store = SchemeOf(Common::kStoreUrlDefault);
  if (!scheme.empty() && (scheme == "http" || scheme == "https" || (storeScheme && scheme == store))) return url;
  std::string shown = url;
  // Control characters become '?', so a value with a line break still makes one log line.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  const std::string kinds = storeScheme ? "an http, https or " + store : std::string("an http or https");
  log.Warn(std::string("configuration: ") + key + " = " + shown + " is not " + kinds + " address; using " + fallback);
  return fallback;
}
}  // namespace

std::string StoreUrl(const GameConfig& config, eng::Log& log) {
  return Checked(config, Common::kStoreUrlKey, Common::kStoreUrlDefault, true, log);
}

std::string StoreWebUrl(const GameConfig& config, eng::Log& log) {
  return Checked(config, Common::kStoreWebUrlKey, Common::kStoreWebUrlDefault, false, log);
}
