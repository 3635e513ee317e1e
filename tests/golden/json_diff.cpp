/*
 * Walks two parsed JSON values together, depth first, and turns the first mismatch into a one-line
 * message. The recursion carries the path down, and the first message found goes straight back up.
 * Plain text gets a column number and an excerpt instead.
 */
#include "tests/golden/json_diff.h"

#include <algorithm>

namespace {
std::string Short(const nlohmann::ordered_json& v) {
  std::string s = v.dump();
  // 77 characters and the three dots make 80 again.
  if (s.size() > 80) s = s.substr(0, 77) + "...";
  return s;
}

std::string Where(const std::string& path) { return path.empty() ? "(top)" : path; }
}  // namespace

std::optional<std::string> FirstJsonDifference(const nlohmann::ordered_json& expected,
                                               const nlohmann::ordered_json& actual, const std::string& path) {
  // Members are matched by name, so objects that differ only in the order of their keys count as
  // equal here.
  if (expected.is_object() && actual.is_object()) {
    for (const auto& [k, v] : expected.items()) {
      const std::string sub = path.empty() ? k : path + "." + k;
      if (!actual.contains(k)) return sub + ": missing (expected " + Short(v) + ")";
      if (auto d = FirstJsonDifference(v, actual.at(k), sub)) return d;
    }
    for (const auto& [k, v] : actual.items())
      if (!expected.contains(k)) return (path.empty() ? k : path + "." + k) + ": unexpected key (got " + Short(v) + ")";
    return std::nullopt;
  }
  if (expected.is_array() && actual.is_array()) {
    // Shared elements come before the length: [1,2] against [1,3,4] reports [1], not the element
    // counts.
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i)
      if (auto d = FirstJsonDifference(expected[i], actual[i], path + "[" + std::to_string(i) + "]")) return d;
    if (expected.size() != actual.size())
      return Where(path) + ": " + std::to_string(expected.size()) + " elements expected, got " +
             std::to_string(actual.size());
    return std::nullopt;
  }
  // Numbers of different kinds (1 and 1.0) differ, as they do in the text.
  if (expected.type() != actual.type() || expected != actual)
    return Where(path) + ": expected " + Short(expected) + ", got " + Short(actual);
  return std::nullopt;
}

std::string FirstTextDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Starts up to 30 characters before the difference: at 40 the excerpt begins at 10. It never
  // passes the end of either string, which substr would answer by throwing.
  const size_t from = at > 30 ? at - 30 : 0;
  return "column " + std::to_string(at + 1) + ": expected \"" + expected.substr(from, 60) + "\", got \"" +
         actual.substr(from, 60) + "\"";
}
