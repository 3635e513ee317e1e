#pragma once
// Spreads independent jobs over worker processes. The game's world and its
// singletons are process-wide, so parallel builds need processes, not
// threads. Each worker sets itself up once (MakeWorker runs in the worker),
// then takes one job at a time; every result is one line of text.
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace levelpack {

using Job = std::function<std::string(int)>;
using MakeWorker = std::function<Job()>;
using OnResult = std::function<void(int job, const std::string& result)>;

namespace fork_detail {

inline bool WriteAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

inline bool ReadAll(int fd, void* data, std::size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// A result travels as one line.
inline void JoinLines(std::string& text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
}

[[noreturn]] inline void WorkerMain(int in, int out, const MakeWorker& make) {
  Job job = make();
  std::int32_t k = 0;
  while (ReadAll(in, &k, sizeof k)) {
    std::string line = std::to_string(k) + '\t' + job(k);
    JoinLines(line);
    line += '\n';
    if (!WriteAll(out, line.data(), line.size())) break;
  }
  std::fflush(nullptr);
  ::_exit(0);
}

// Every job in this process, one after the other.
inline void RunHere(int count, const MakeWorker& make, const OnResult& onResult) {
  Job job = make();
  for (int k = 0; k < count; ++k) {
    std::string r = job(k);
    JoinLines(r);
    onResult(k, r);
  }
}

// The worker processes of one ForkMap: each is sent a job number down one
// pipe and answers with "number<TAB>result" lines up another; a worker is
// handed its next job as soon as it answers, until none are left.
class Pool {
 public:
  Pool(int count, int workers, const OnResult& onResult, std::string* error)
      : count_(count),
        pool_(static_cast<std::size_t>(workers < count ? workers : count)),
        onResult_(onResult),
        error_(error) {}

  // Forks the workers; false when one cannot be started (the ones started
  // before it are still ended by Stop).
  bool Start(const MakeWorker& make) {
    std::fflush(nullptr);  // buffered output must not be written twice
    for (Worker& w : pool_)
      if (!Fork(w, make)) {
        Fail("cannot start a worker process");
        return false;
      }
    return true;
  }

  // Hands out the jobs and takes in the results until all are in or a
  // worker fails.
  void Run() {
    for (Worker& w : pool_)
      if (w.pid > 0) Hand(w);
    while (ok_ && done_ < count_) {
      std::vector<pollfd> fds;
      std::vector<Worker*> who;
      for (Worker& w : pool_)
        if (w.out >= 0) {
          fds.push_back({w.out, POLLIN, 0});
          who.push_back(&w);
        }
      if (fds.empty()) break;
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        Fail("poll failed");
        break;
      }
      for (std::size_t f = 0; f < fds.size(); ++f)
        if (fds[f].revents & (POLLIN | POLLHUP | POLLERR)) Take(*who[f]);
    }
  }

  // Closes the pipes and waits for every worker, ending them first after a
  // failure. False, with the reason in *error, unless every job came back.
  bool Stop() {
    for (Worker& w : pool_) {
      if (w.in >= 0) ::close(w.in);
      if (w.out >= 0) ::close(w.out);
      if (w.pid > 0) {
        if (!ok_) ::kill(w.pid, SIGTERM);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
      }
    }
    if (ok_ && done_ < count_) Fail("workers ended with jobs left");
    return ok_;
  }

 private:
  struct Worker {
    pid_t pid = -1;
    int in = -1;   // jobs to the worker
    int out = -1;  // results from the worker
    int job = -1;  // the job it is on
    std::string buffer;
  };

  void Fail(const std::string& why) {
    ok_ = false;
    if (error_) *error_ = why;
  }

  bool Fork(Worker& w, const MakeWorker& make) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0) return false;
    if (::pipe(fromChild) != 0) {
      ::close(toChild[0]);
      ::close(toChild[1]);
      return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
      return false;
    }
    if (pid == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      // Ends of the earlier workers' pipes are not ours to hold open.
      for (const Worker& other : pool_)
        if (&other != &w) {
          if (other.in >= 0) ::close(other.in);
          if (other.out >= 0) ::close(other.out);
        }
      WorkerMain(toChild[0], fromChild[1], make);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    w.pid = pid;
    w.in = toChild[1];
    w.out = fromChild[0];
    return true;
  }

  // Sends the worker the next job; with none left (or a pipe that broke),
  // closes its job pipe, which ends it.
  void Hand(Worker& w) {
    if (next_ < count_ && w.in >= 0) {
      const std::int32_t k = next_;
      if (WriteAll(w.in, &k, sizeof k)) {
        w.job = next_++;
        return;
      }
    }
    w.job = -1;
    if (w.in >= 0) ::close(w.in);
    w.in = -1;
  }

  // Reads what the worker wrote and passes on each whole line; a worker
  // that closes its pipe while on a job has died.
  void Take(Worker& w) {
    char buf[4096];
    const ssize_t r = ::read(w.out, buf, sizeof buf);
    if (r < 0 && errno == EINTR) return;
    if (r <= 0) {
      ::close(w.out);
      w.out = -1;
      if (w.job >= 0) Fail("a worker died on job " + std::to_string(w.job));
      return;
    }
    w.buffer.append(buf, static_cast<std::size_t>(r));
    std::size_t lf;
    while ((lf = w.buffer.find('\n')) != std::string::npos) {
      const std::string line = w.buffer.substr(0, lf);
      w.buffer.erase(0, lf + 1);
      const std::size_t tab = line.find('\t');
      const int k = std::stoi(line.substr(0, tab));
      onResult_(k, tab == std::string::npos ? std::string() : line.substr(tab + 1));
      ++done_;
      Hand(w);
    }
  }

  const int count_;
  std::vector<Worker> pool_;
  const OnResult& onResult_;
  std::string* const error_;
  bool ok_ = true;
  int next_ = 0;
  int done_ = 0;
};

}  // namespace fork_detail

// Runs jobs 0..count-1 on `workers` processes (in this process when workers
// <= 1) and hands each result to onResult in this process, in the order they
// finish. False, with the reason in *error, when a worker dies or cannot be
// started.
inline bool ForkMap(int count, int workers, const MakeWorker& make, const OnResult& onResult, std::string* error) {
  if (count <= 0) return true;
  if (workers <= 1) {
    fork_detail::RunHere(count, make, onResult);
    return true;
  }
  fork_detail::Pool pool(count, workers, onResult, error);
  if (pool.Start(make)) pool.Run();
  return pool.Stop();
}

}  // namespace levelpack
