#pragma once
#include <atomic>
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
// about as much as the work, half a millisecond on a busy machine.
class WorkPool {
 public:
  // Up to `helpers` threads, started on the first job that wants them.
  explicit WorkPool(unsigned helpers);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Runs task(k) for every k in [0, n), on the helpers and the calling
  // thread, and returns when all are done. `wide`: whether the job is worth
  // waking the helpers for; otherwise the calling thread does it alone.
  // Jobs from several threads take turns.
  void Run(std::size_t n, const std::function<void(std::size_t)>& task, bool wide);

  unsigned helpers() const { return static_cast<unsigned>(threads_.size()); }

 private:
  void Start();
  void Serve(std::uint64_t seen);
  void Drain();

  std::mutex turn_;  // one job at a time
  unsigned want_;
  bool started_ = false;
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable wake_;
  std::condition_variable done_;
  // The job; set under the lock before `generation_` moves on.
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t n_ = 0;
  std::atomic<std::size_t> next_{0};
  std::uint64_t generation_ = 0;
  bool open_ = false;     // the job takes helpers in
  unsigned entered_ = 0;  // helpers working on the job
  bool stop_ = false;
};

// One pool for every painter of the program (the shapes and text tints of a
// new scene): its helpers start once, on the first scene with enough work,
// and wait for the next. Sized to the cores the process may run on.
WorkPool& PaintHelpers();

}  // namespace eng::sdl
