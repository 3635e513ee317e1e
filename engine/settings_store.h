#pragma once
#include <map>
#include <string>

#include "engine/log.h"

namespace eng {

// The persistent key/value store: 32-bit integers under string keys.
// The file form is one `KEY=VALUE` line per key. Every Flush replaces the
// file atomically (temporary file, fsync, rename, fsync of the folder), so a
// kill at any instant leaves either the old or the new file, whole.
class SettingsStore {
 public:
  // path empty: memory only (tests).
  SettingsStore(std::string path, Log& log);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value) { values_[key] = value; }
  // Writes the file; false (and an error line) when it cannot.
  bool Flush();

  const std::map<std::string, int>& values() const { return values_; }
  const std::string& path() const { return path_; }

  // Parses the file form; false on any malformed line.
  static bool Parse(const std::string& text, std::map<std::string, int>& out);
  static std::string Serialize(const std::map<std::string, int>& values);

 private:
  void Load();
  std::string path_;
  Log& log_;
  std::map<std::string, int> values_;
};

}  // namespace eng
