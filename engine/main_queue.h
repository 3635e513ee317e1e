#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// The one hand-over from other threads to the main loop: Post from anywhere,
// the world runs everything posted at the start of its next frame.
class MainQueue {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  // Runs what was posted before the call; work posted while running waits for
  // the next frame.
  void Drain() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_.swap(pending_);
    }
    for (auto& fn : running_) fn();
    running_.clear();
  }
  bool Empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace eng
