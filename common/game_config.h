#pragma once
#include <map>
#include <string>

// Configuration values read from the configuration file shipped with the
// assets (`key = value` lines, `#` comments). Every value has a default in
// code, so a missing file or key still gives a working game.
class GameConfig {
 public:
  static GameConfig& Get();
  // Replaces the values with those of the file text; returns false and names
  // the bad line in `error` when the text cannot be read.
  bool LoadText(const std::string& text, std::string& error);
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  std::string String(const std::string& key, const std::string& fallback) const;
  double Number(const std::string& key, double fallback) const;
  bool Flag(const std::string& key, bool fallback) const;
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, std::string> values_;
};
