#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The diagnostic log: `INFO: text`, `WARN: text`, `ERROR: text` on stderr
// (when echo is on), and kept in memory until someone takes the lines.
// Both what waits to be taken and the history are bounded, so a long run
// holds the same memory after ten levels as after ten thousand.
class Log {
 public:
  static constexpr std::size_t kHistory = 4096;   // lines AllLines and Contains see
  static constexpr std::size_t kPending = 16384;  // lines kept for TakeLines

  enum class Level { Info, Warn, Error };
  void Info(std::string_view text) { Write(Level::Info, text); }
  void Warn(std::string_view text) { Write(Level::Warn, text); }
  void Error(std::string_view text) { Write(Level::Error, text); }
  void Write(Level level, std::string_view text);

  // Lines written since the previous call; when more than kPending were
  // written, the oldest are gone and a first line says how many.
  std::vector<std::string> TakeLines();
  // The latest kHistory lines ever written, oldest first (tests).
  std::vector<std::string> AllLines() const;
  bool Contains(std::string_view line) const;

  void SetEcho(bool echo) { echo_ = echo; }
  // Off where nobody takes the lines (the window): they are echoed and kept
  // in the history only.
  void SetKeepPending(bool keep);

 private:
  // A ring of lines that reuses its strings once full.
  struct Ring {
    std::vector<std::string> lines;
    std::size_t head = 0;  // oldest line once full
    std::size_t cap = 0;
    std::size_t dropped = 0;
    void Push(std::string_view line);
    template <class Fn>
    void ForEach(Fn&& fn) const;
    void Clear();
  };

  mutable std::mutex mutex_;
  Ring pending_{{}, 0, kPending, 0};
  Ring all_{{}, 0, kHistory, 0};
  bool echo_ = true;
  bool keepPending_ = true;
};

}  // namespace eng
