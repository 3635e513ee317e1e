#include "engine/frontend/sdl/work_pool.h"

#include <algorithm>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#endif

namespace eng::sdl {

WorkPool::WorkPool(unsigned helpers) : want_(helpers) {}

WorkPool::~WorkPool() {
  {
    std::lock_guard<std::mutex> l(m_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkPool::Start() {
  started_ = true;
  threads_.reserve(want_);
  // A helper that starts running only after the first job was posted must
  // still take part in it: it counts jobs from the generation it was made in.
  const std::uint64_t from = generation_;
  for (unsigned k = 0; k < want_; ++k) {
    try {
      threads_.emplace_back([this, from] { Serve(from); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are do the work
    }
  }
}

void WorkPool::Drain() {
  for (std::size_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < n_;) (*task_)(k);
}

void WorkPool::Serve(std::uint64_t seen) {
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    wake_.wait(l, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    // A helper that wakes after its job is over stays out of it.
    if (!open_) continue;
    ++entered_;
    l.unlock();
    Drain();
    l.lock();
    if (--entered_ == 0) done_.notify_one();
  }
}

void WorkPool::Run(std::size_t n, const std::function<void(std::size_t)>& task, bool wide) {
  if (n == 0) return;
  if (!wide || n == 1) {
    for (std::size_t k = 0; k < n; ++k) task(k);
    return;
  }
  std::lock_guard<std::mutex> turn(turn_);
  if (!started_ && want_ > 0) Start();
  if (threads_.empty()) {
    for (std::size_t k = 0; k < n; ++k) task(k);
    return;
  }
  {
    std::lock_guard<std::mutex> l(m_);
    task_ = &task;
    n_ = n;
    next_.store(0, std::memory_order_relaxed);
    open_ = true;
    ++generation_;
  }
  wake_.notify_all();
  Drain();
  // Every item is taken once the calling thread runs out; those a helper
  // took are done once it has left. Helpers still on their way in are not
  // waited for: they find the job closed.
  std::unique_lock<std::mutex> l(m_);
  done_.wait(l, [&] { return entered_ == 0; });
  open_ = false;
  task_ = nullptr;
}

namespace {

// The cores this process may run on: a process held to a few of the
// machine's cores would only crowd them with more helpers.
unsigned UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

WorkPool& PaintHelpers() {
  // The calling thread works too; a handful of helpers covers a scene's shapes.
  constexpr unsigned kMaxHelpers = 7;
  static WorkPool pool(std::min(UsableCores() - 1, kMaxHelpers));
  return pool;
}

}  // namespace eng::sdl
