#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::sdl {

// A few threads kept parked between jobs, for work that comes in bursts
// (the shapes of a new scene): starting threads for each burst would cost
// about as much as the work, half a millisecond on a busy machine. After a
// job the helpers stay awake for a moment, since a scene's jobs come a few
// at a time: waking a parked thread takes a tenth to a third of a
// millisecond, as long as a job.
class WorkPool {
 public:
  // Up to `helpers` threads, started on the first job that wants them.
  // `atExit` runs on each helper as it ends (what a library keeps per
  // thread, say, which it frees only when asked).
  explicit WorkPool(unsigned helpers, std::function<void()> atExit = {});
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Runs task(k) for every k in [0, n), on the helpers and the calling
  // thread, and returns when all are done. `wide`: whether the job is worth
  // waking the helpers for; otherwise the calling thread does it alone.
  // Jobs from several threads take turns.
  void Run(std::size_t n, const std::function<void(std::size_t)>& task, bool wide);
  // The same, and done(k) for every k in order, on the calling thread, as
  // soon as task(k) is over: what must stay on that thread (making a
  // texture of a shape) goes on while the helpers work on the rest. The
  // calling thread takes items itself when the next one is not ready.
  void RunInOrder(std::size_t n, const std::function<void(std::size_t)>& task, bool wide,
                  const std::function<void(std::size_t)>& done);

  // Starts task(k) for every k in [0, n) on the helpers and returns at once,
  // so that the calling thread can go on with other work; Join then takes
  // the items left and returns when all are done. `task` must live until
  // then. No other job of the pool starts in between (from this thread,
  // none may be asked for).
  void Post(std::size_t n, const std::function<void(std::size_t)>& task);
  void Join();

  unsigned helpers() const { return static_cast<unsigned>(threads_.size()); }

  // For tests: runs on a helper after every item it did, while it is still
  // inside the job. Set before the first job.
  void SetHelperItemHook(std::function<void()> hook) { helperHook_ = std::move(hook); }

  // How long a helper stays awake after a job before parking.
  static constexpr std::chrono::microseconds kStayAwake{1000};

 private:
  void Start();
  void Serve(std::uint64_t seen);
  void ServeJobs(std::uint64_t seen);
  // Waits for a job after `seen`; false when the pool is stopping.
  bool AwaitJob(std::uint64_t seen);
  void Drain();
  // Posts `task` to the helpers; Close ends the job once the calling
  // thread has taken every item.
  void Open(std::size_t n, const std::function<void(std::size_t)>& task);
  void Close();

  std::mutex turn_;  // one job at a time
  unsigned want_;
  bool started_ = false;
  std::vector<std::thread> threads_;
  // Parking: a helper parks under the lock and is woken when a job comes.
  std::mutex m_;
  std::condition_variable wake_;
  std::atomic<unsigned> parked_{0};
  // The job: its task and size are set before `open_`, and read only by a
  // helper that has entered it and found it open.
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t n_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<bool> open_{false};     // the job takes helpers in
  std::atomic<unsigned> entered_{0};  // helpers inside the job
  std::atomic<bool> stop_{false};
  bool posted_ = false;  // a Post not joined yet, holding turn_
  std::function<void()> helperHook_;
  std::function<void()> atExit_;
};

// One pool for every painter of the program (the shapes and text tints of a
// new scene): its helpers start once, on the first scene with enough work,
// and wait for the next. Sized to the cores the process may run on.
WorkPool& PaintHelpers();

}  // namespace eng::sdl
