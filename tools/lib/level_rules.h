#pragma once
// What a shipped level file must look like, shared by the generator, the
// validator and the tests. Header-only: every tools/*.cpp is its own program.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace levelpack {

inline constexpr int kLevelCount = 1001;
// Only the first 16 targets get a label, so a level never has more.
inline constexpr int kMaxTargets = 16;
inline constexpr int kMinTargets = 3;
inline constexpr int kMinDigits = 3;
// The label tag holds eight digits of its font with a little room at the
// rounded ends; a ninth runs over the edge (see tests/levels/label_fit_test).
inline constexpr int kMaxDigits = 8;

// Path of level `index` relative to the assets root, and its file name.
inline std::string LevelAssetPath(int index) { return "Data/lst_" + std::to_string(index); }
inline std::string LevelFileName(int index) { return "lst_" + std::to_string(index) + ".txt"; }

inline std::string Reversed(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

// The file form: the targets joined by commas on one line, ended by a line
// feed.
inline std::string FormatLevel(const std::vector<std::string>& targets) {
  std::string out;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (k) out += ',';
    out += targets[k];
  }
  out += '\n';
  return out;
}

// Whether `entry` may join `others` in one level: no copy of another entry,
// neither of them its reverse or a part of the other read either way, and no
// palindrome (it would also match itself read backwards, a second trail of
// the same cells). Entries inside others would be found on another's trail.
inline bool FitsWith(const std::string& entry, const std::vector<std::string>& others) {
  const std::string rev = Reversed(entry);
  if (rev == entry) return false;
  for (const std::string& o : others) {
    if (o.find(entry) != std::string::npos || o.find(rev) != std::string::npos) return false;
    if (entry.find(o) != std::string::npos || rev.find(o) != std::string::npos) return false;
  }
  return true;
}

// Every rule a shipped level file breaks, one sentence each; empty when the
// file is fine. `targets` receives the entries when the line can be split.
inline std::vector<std::string> CheckLevelText(std::string_view text, std::vector<std::string>* targets = nullptr) {
  std::vector<std::string> problems;
  if (text.empty()) {
    problems.push_back("the file is empty");
    return problems;
  }
  if (text.find('\r') != std::string_view::npos) problems.push_back("it holds a carriage return");
  std::string_view line = text;
  const std::size_t lf = text.find('\n');
  if (lf != std::string_view::npos) {
    line = text.substr(0, lf);
    if (lf + 1 != text.size()) problems.push_back("it holds more than one line");
  } else {
    problems.push_back("the line is not ended by a line feed");
  }

  std::vector<std::string> entries;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    entries.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }

  const int count = static_cast<int>(entries.size());
  if (count < kMinTargets || count > kMaxTargets)
    problems.push_back(std::to_string(count) + " targets, not " + std::to_string(kMinTargets) + " to " +
                       std::to_string(kMaxTargets));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::string& e = entries[k];
    const std::string where = "entry " + std::to_string(k + 1) + " \"" + e + "\"";
    if (e.empty()) {
      problems.push_back("entry " + std::to_string(k + 1) + " is empty");
      continue;
    }
    if (!std::all_of(e.begin(), e.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      problems.push_back(where + " is not all decimal digits");
      continue;
    }
    const int n = static_cast<int>(e.size());
    if (n < kMinDigits || n > kMaxDigits)
      problems.push_back(where + " has " + std::to_string(n) + " digits, not " + std::to_string(kMinDigits) + " to " +
                         std::to_string(kMaxDigits));
    if (e[0] == '0') problems.push_back(where + " starts with 0");
    const std::string rev = Reversed(e);
    if (rev == e) problems.push_back(where + " reads the same backwards");
    for (std::size_t m = 0; m < k; ++m) {
      const std::string& o = entries[m];
      if (o.empty()) continue;
      if (o == e)
        problems.push_back(where + " repeats entry " + std::to_string(m + 1));
      else if (o == rev)
        problems.push_back(where + " is entry " + std::to_string(m + 1) + " reversed");
      else if (o.find(e) != std::string::npos || o.find(rev) != std::string::npos || e.find(o) != std::string::npos ||
               rev.find(o) != std::string::npos)
        problems.push_back(where + " and entry " + std::to_string(m + 1) + " overlap (one lies inside the other)");
    }
  }
  if (targets) *targets = std::move(entries);
  return problems;
}

inline int DigitCount(const std::vector<std::string>& targets) {
  int n = 0;
  for (const std::string& t : targets) n += static_cast<int>(t.size());
  return n;
}

inline int LongestEntry(const std::vector<std::string>& targets) {
  std::size_t n = 0;
  for (const std::string& t : targets) n = std::max(n, t.size());
  return static_cast<int>(n);
}

}  // namespace levelpack
