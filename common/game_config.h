#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/log.h"

// Configuration values read from the configuration file shipped with the
// assets (`key = value` lines, `#` comments). Every value has a default in
// code, so a missing file or key still gives a working game.
class GameConfig {
 public:
  static GameConfig& Get();
  // Takes the values of the file text (a byte-order mark is fine). A line
  // that is not `key = value` is skipped: false, and `error` names every
  // such line; the good lines are taken all the same.
  bool LoadText(const std::string& text, std::string& error);
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  std::string String(const std::string& key, const std::string& fallback) const;
  // A number from lo to hi. Anything else (not a number, not finite, out of
  // range) gives the fallback, with a warning line naming the key.
  double Number(const std::string& key, double fallback, double lo, double hi, eng::Log& log) const;
  // A whole number that fits 64 bits unsigned; the same for anything else.
  std::uint64_t Whole(const std::string& key, std::uint64_t fallback, eng::Log& log) const;
  // On or off; anything else gives the fallback, with a warning line naming
  // the key and the value.
  bool Flag(const std::string& key, bool fallback, eng::Log& log) const;
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, std::string> values_;
};
