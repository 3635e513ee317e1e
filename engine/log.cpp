/*
 * Tags each line with its level and, under one mutex, sends it to stderr when echo is on and into
 * two rings, one of lines waiting to be taken and one of history. Taking the lines empties the
 * first ring and leaves the history alone.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::Ring::Push(std::string_view line) {
  if (lines.size() < cap) {
    lines.emplace_back(line);
    return;
  }
  // The oldest line is overwritten in place: with cap 3 and head 2, slot 2 takes the new line and
  // head wraps to 0.
  lines[head].assign(line.data(), line.size());
  head = (head + 1) % cap;
  ++dropped;
}

template <class Fn>
void Log::Ring::ForEach(Fn&& fn) const {
  // Until the ring is full head stays 0, so this is plain insertion order.
  for (std::size_t k = 0; k < lines.size(); ++k) fn(lines[(head + k) % lines.size()]);
}

void Log::Ring::Clear() {
  lines.clear();
  head = 0;
  dropped = 0;
}

void Log::Write(Level level, std::string_view text) {
  const char* tag = level == Level::Info ? "INFO: " : level == Level::Warn ? "WARN: " : "ERROR: ";
  std::lock_guard<std::mutex> lock(mutex_);
  // One buffer for every line: writing a line allocates nothing once the
  // rings are full and the longest line has been seen.
  static thread_local std::string line;
  line = tag;
  line.append(text);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (keepPending_) pending_.Push(line);
  all_.Push(line);
}

std::vector<std::string> Log::TakeLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  if (pending_.dropped > 0)
    out.push_back("WARN: " + std::to_string(pending_.dropped) + " earlier log lines were dropped");
  // With nothing dropped the lines already lie oldest first, so the vector is handed over without
  // copying.
  if (pending_.head == 0 && out.empty()) {
    out.swap(pending_.lines);
  } else {
    out.reserve(out.size() + pending_.lines.size());
    pending_.ForEach([&](const std::string& l) { out.push_back(l); });
  }
  pending_.Clear();
  return out;
}

std::vector<std::string> Log::AllLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  out.reserve(all_.lines.size());
  all_.ForEach([&](const std::string& l) { out.push_back(l); });
  return out;
}

bool Log::Contains(std::string_view line) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Compares whole lines, tag included, as in "WARN: text".
  return std::find(all_.lines.begin(), all_.lines.end(), line) != all_.lines.end();
}

void Log::SetKeepPending(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keepPending_ = keep;
  if (!keep) pending_.Clear();
}

}  // namespace eng
