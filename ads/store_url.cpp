/*
 * Chooses the store address: the configured one if its scheme is http, https or that of the
 * built-in default, otherwise the default, with a warning in the log.
 */
#include "ads/store_url.h"

#include <cctype>

#include "ads/ad_config.h"

namespace {
// The scheme in lower case; empty when the address has none or nothing after it.
std::string SchemeOf(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return "";
  std::string scheme;
  for (std::size_t k = 0; k < colon; ++k) {
    const auto c = static_cast<unsigned char>(url[k]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}
}  // namespace

std::string StoreUrl(const GameConfig& config, eng::Log& log) {
  const std::string url = config.String(adconfig::kStoreUrl, adconfig::kStoreUrlDefault);
  const std::string scheme = SchemeOf(url);
  const std::string store = SchemeOf(adconfig::kStoreUrlDefault);
  // The empty check matters if the default has no scheme either, since two empty schemes would
  // match.
  if (!scheme.empty() && (scheme == "http" || scheme == "https" || scheme == store)) return url;
  std::string shown = url;
  // Control characters become question marks, so a line break in the value cannot split the log
  // line.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  log.Warn(std::string("configuration: ") + adconfig::kStoreUrl + " = " + shown + " is not an http, https or " + store +
           " address; using " + adconfig::kStoreUrlDefault);
  return adconfig::kStoreUrlDefault;
}
