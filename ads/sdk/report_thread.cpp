/*
 * Runs posted calls one at a time and in order on a worker that the first Post starts. mutex_
 * guards the queue and both flags; wake_ tells Loop of work or a stop, and idle_ tells WaitIdle
 * that nothing is queued or running.
 */
#include "ads/sdk/report_thread.h"

#include <atomic>

namespace adsim {

namespace {
std::atomic<bool> g_threadsAvailable{true};
}

void ReportThread::SetThreadsAvailable(bool on) { g_threadsAvailable = on; }

void ReportThread::Post(std::function<void()> fn) {
  if (!g_threadsAvailable) {
    fn();  // no thread to run it on: the caller's thread it is
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!worker_.joinable()) {
    stop_ = false;
    worker_ = std::thread([this] { Loop(); });
  }
  queue_.push_back(std::move(fn));
  wake_.notify_one();
}

void ReportThread::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: Loop takes a call out before running it, and busy_ covers that
  // one.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ReportThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) return;
    stop_ = true;
    queue_.clear();
    wake_.notify_one();
  }
  // Joined without the lock, since Loop must take mutex_ again to see stop_ and return.
  worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  worker_ = std::thread();
  busy_ = false;
  idle_.notify_all();
}

void ReportThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::function<void()> fn = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Released so that other threads, or the call itself, can Post meanwhile.
    lock.unlock();
    fn();
    fn = nullptr;  // captured state goes away on this thread, outside the lock
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace adsim
