#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The diagnostic log: `INFO: text`, `WARN: text`, `ERROR: text` on stderr
// (when echo is on), and kept in memory until someone takes the lines.
class Log {
 public:
  enum class Level { Info, Warn, Error };
  void Info(std::string_view text) { Write(Level::Info, text); }
  void Warn(std::string_view text) { Write(Level::Warn, text); }
  void Error(std::string_view text) { Write(Level::Error, text); }
  void Write(Level level, std::string_view text);

  // Lines written since the previous call.
  std::vector<std::string> TakeLines();
  // Every line ever written (tests).
  std::vector<std::string> AllLines() const;
  bool Contains(std::string_view line) const;

  void SetEcho(bool echo) { echo_ = echo; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> pending_;
  std::vector<std::string> all_;
  bool echo_ = true;
};

}  // namespace eng
