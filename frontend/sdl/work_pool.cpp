#include "frontend/sdl/work_pool.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace eng::sdl {

WorkPool::WorkPool(unsigned helpers, std::function<void()> atExit) : want_(helpers), atExit_(std::move(atExit)) {}

namespace {

// A short wait in a spinning loop, kind to the core's other thread.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

WorkPool::~WorkPool() {
  {
    std::lock_guard<std::mutex> l(m_);
    stop_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkPool::Start() {
  started_ = true;
  threads_.reserve(want_);
  // A helper that starts running only after the first job was posted must
  // still take part in it: it counts jobs from the generation it was made in.
  const std::uint64_t from = generation_.load();
  for (unsigned k = 0; k < want_; ++k) {
    try {
      threads_.emplace_back([this, from] { Serve(from); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are do the work
    }
  }
}

void WorkPool::Drain() {
  for (std::size_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < n_;) {
    (*task_)(k);
    if (helperHook_) helperHook_();
  }
}

bool WorkPool::AwaitJob(std::uint64_t seen) {
  auto due = [&] { return stop_.load() || generation_.load() != seen; };
  // Awake for a while: the next job of a burst is likely near.
  const auto until = std::chrono::steady_clock::now() + kStayAwake;
  for (unsigned spins = 1;; ++spins) {
    if (due()) return !stop_.load();
    Pause();
    if (spins % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  // Parked. Counted before the last look, so that a job posted after that
  // look sees a parked helper to wake.
  std::unique_lock<std::mutex> l(m_);
  parked_.fetch_add(1);
  wake_.wait(l, due);
  parked_.fetch_sub(1);
  return !stop_.load();
}

void WorkPool::Serve(std::uint64_t seen) {
  ServeJobs(seen);
  if (atExit_) atExit_();
}

void WorkPool::ServeJobs(std::uint64_t seen) {
  while (AwaitJob(seen)) {
    seen = generation_.load();
    // Entered before looking: a job that is closing waits for those inside
    // it; one found closed is left alone.
    entered_.fetch_add(1);
    if (open_.load()) {
      // Parked helpers are woken one by the other, so that the thread that
      // posted the job starts on it at once.
      if (parked_.load() > 0 && next_.load(std::memory_order_relaxed) + 1 < n_) wake_.notify_one();
      Drain();
    }
    entered_.fetch_sub(1);
  }
}

void WorkPool::Open(std::size_t n, const std::function<void(std::size_t)>& task) {
  task_ = &task;
  n_ = n;
  next_.store(0, std::memory_order_relaxed);
  open_.store(true);
  generation_.fetch_add(1);
  if (parked_.load() > 0) {
    // Taking the lock orders this with a helper between its last look and
    // its sleep: every parked helper is then asleep or sees the job.
    { std::lock_guard<std::mutex> l(m_); }
    wake_.notify_one();
  }
}

void WorkPool::Close() {
  // Every item is taken once the calling thread runs out; those a helper
  // took are done once it has left. Helpers still on their way in find the
  // job closed.
  open_.store(false);
  for (unsigned spins = 0; entered_.load() != 0; ++spins) {
    if (spins < 4096)
      Pause();
    else
      std::this_thread::yield();
  }
  task_ = nullptr;
}

void WorkPool::Run(std::size_t n, const std::function<void(std::size_t)>& task, bool wide) {
  RunInOrder(n, task, wide, [](std::size_t) {});
}

void WorkPool::RunInOrder(std::size_t n, const std::function<void(std::size_t)>& task, bool wide,
                          const std::function<void(std::size_t)>& done) {
  if (n == 0) return;
  auto alone = [&] {
    for (std::size_t k = 0; k < n; ++k) {
      task(k);
      done(k);
    }
  };
  if (!wide || n == 1) return alone();
  std::lock_guard<std::mutex> turn(turn_);
  if (!started_ && want_ > 0) Start();
  if (threads_.empty()) return alone();
  std::unique_ptr<std::atomic<bool>[]> over(new std::atomic<bool>[n]);
  for (std::size_t k = 0; k < n; ++k) over[k].store(false, std::memory_order_relaxed);
  const std::function<void(std::size_t)> marked = [&](std::size_t k) {
    task(k);
    over[k].store(true, std::memory_order_release);
  };
  Open(n, marked);
  for (std::size_t handed = 0; handed < n;) {
    if (over[handed].load(std::memory_order_acquire)) {
      done(handed++);
      continue;
    }
    const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
    if (k < n) {
      marked(k);
      continue;
    }
    Pause();  // the next one is with a helper
  }
  Close();
}

void WorkPool::Post(std::size_t n, const std::function<void(std::size_t)>& task) {
  if (n == 0) return;
  turn_.lock();
  if (!started_ && want_ > 0) Start();
  if (threads_.empty()) {
    for (std::size_t k = 0; k < n; ++k) task(k);
    turn_.unlock();
    return;
  }
  Open(n, task);
  posted_ = true;
}

void WorkPool::Join() {
  if (!posted_) return;
  posted_ = false;
  for (std::size_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < n_;) (*task_)(k);
  Close();
  turn_.unlock();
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
  // SDL keeps an error message per thread and frees it only when the
  // thread asks: without that, every helper that met an SDL error (the
  // software renderer sets some in passing) would leak it as it ends.
  static WorkPool pool(std::min(UsableCores() - 1, kMaxHelpers), [] { SDL_TLSCleanup(); });
  return pool;
}

}  // namespace eng::sdl
