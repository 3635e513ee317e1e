#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::Write(Level level, std::string_view text) {
  const char* tag = level == Level::Info ? "INFO: " : level == Level::Warn ? "WARN: " : "ERROR: ";
  std::string line = tag;
  line.append(text);
  std::lock_guard<std::mutex> lock(mutex_);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  pending_.push_back(line);
  all_.push_back(std::move(line));
}

std::vector<std::string> Log::TakeLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  out.swap(pending_);
  return out;
}

std::vector<std::string> Log::AllLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return all_;
}

bool Log::Contains(std::string_view line) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(all_.begin(), all_.end(), line) != all_.end();
}

}  // namespace eng
