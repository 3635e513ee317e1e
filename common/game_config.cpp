/*
 * Keeps configuration as plain text in one shared map and turns it into numbers or flags only when
 * a caller asks. Loading merges the parsed lines over what the map already holds, so a later load
 * or Set replaces single keys and leaves the rest. The typed readers return the caller's fallback
 * silently for an absent key, and with a warning for text they cannot accept. String hands out the
 * stored text unchecked.
 */
#include "common/game_config.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

GameConfig& GameConfig::Get() {
  static GameConfig config;
  return config;
}

namespace {
// Dropping '\r' as well keeps values clean when the file has CRLF line ends. A text of blanks
// alone gives an empty string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}
}  // namespace

bool GameConfig::LoadText(const std::string& text, std::string& error) {
  // An editor may have saved the file with a byte-order mark.
  const std::size_t bom = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  std::map<std::string, std::string> parsed;
  std::string ignored;
  std::size_t pos = bom;
  int lineNo = 0;
  // A text ending in a newline yields one more, empty line, which is skipped. After the last line
  // pos is size + 1, which ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    ++lineNo;
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // The first '=' divides the line, so a value may contain more of them: "a = b=c" stores "b=c"
    // under "a".
    const auto eq = line.find('=');
    if (eq == std::string::npos || Trim(line.substr(0, eq)).empty()) {
      // One bad line costs that line only.
      ignored += (ignored.empty() ? "" : ", ") + std::to_string(lineNo);
      continue;
    }
    // A key repeated in the text keeps its last value.
    parsed[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  for (auto& [k, v] : parsed) values_[k] = v;
  if (ignored.empty()) return true;
  error =
      (ignored.find(',') == std::string::npos ? "line " : "lines ") + ignored + " not of the form key = value, ignored";
  return false;
}

std::string GameConfig::String(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

namespace {
// As a stream shows it: six significant digits.
std::string Shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

double GameConfig::Number(const std::string& key, double fallback, double lo, double hi, eng::Log& log) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& text = it->second;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be consumed: "5x" stops at the x, and an empty value leaves `end` at the
  // start. The finite test refuses "inf" and "nan", which strtod accepts. The fallback itself is
  // not held to the range.
  if (end != text.c_str() && *end == '\0' && std::isfinite(v) && v >= lo && v <= hi) return v;
  log.Warn("configuration: " + key + " = " + text + " is not a number from " + Shown(lo) + " to " + Shown(hi) +
           "; using " + Shown(fallback));
  return fallback;
}

std::uint64_t GameConfig::Whole(const std::string& key, std::uint64_t fallback, eng::Log& log) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& text = it->second;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars takes no sign or leading blank for an unsigned type, so "-1" is refused instead of
  // wrapping round; a value above 64 bits sets ec.
  if (!text.empty() && ec == std::errc() && p == text.data() + text.size()) return v;
  log.Warn("configuration: " + key + " = " + text + " is not a whole number from 0 to 18446744073709551615; using " +
           std::to_string(fallback));
  return fallback;
}

bool GameConfig::Flag(const std::string& key, bool fallback, eng::Log& log) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  if (v == "1" || v == "true" || v == "on" || v == "yes") return true;
  if (v == "0" || v == "false" || v == "off" || v == "no") return false;
  log.Warn("configuration: " + key + " = " + v + " is not on or off (1, true, on, yes / 0, false, off, no); using " +
           (fallback ? "on" : "off"));
  return fallback;
}
