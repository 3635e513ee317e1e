#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace adsim {

// The thread the stand-in ad services raise their reports on, as the real
// services do. Work runs in the order it was posted. Nothing here touches
// the game: what runs on this thread is only the services' own report calls.
class ReportThread {
 public:
  ReportThread() = default;
  ~ReportThread() { Stop(); }
  ReportThread(const ReportThread&) = delete;
  ReportThread& operator=(const ReportThread&) = delete;

  // A platform without threads (a page served without special headers)
  // says so once at start-up: from then on Post runs `fn` at once, on the
  // caller's thread.
  static void SetThreadsAvailable(bool on);

  // Runs `fn` on the worker (started on first use).
  void Post(std::function<void()> fn);
  // Returns once everything posted so far has run.
  void WaitIdle();
  // Drops what has not run yet and joins the worker.
  void Stop();
  bool running() const { return worker_.joinable(); }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace adsim
