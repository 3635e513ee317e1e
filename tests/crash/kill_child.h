#pragma once
// A run of the real game that a test kills with SIGKILL at a random moment.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

// One run of the game on a script, with its stdout on a pipe.
class Child {
 public:
  Child(const std::string& script, const std::string& dataDir, const char* seed = "1") {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 0);
      dup2(fds[1], 1);
      dup2(devnull, 2);
      close(fds[0]);
      close(fds[1]);
      execl(NUMTRAIL_BINARY, NUMTRAIL_BINARY, "--headless", "--script", script.c_str(), "--data", dataDir.c_str(),
            "--seed", seed, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) Kill();
    if (fd_ >= 0) close(fd_);
  }

  // Reads what has arrived, waiting up to `ms` for something; false at the
  // end of the output.
  bool Read(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  // Complete lines so far; a line cut off by the kill does not count.
  int CompleteLines() const { return static_cast<int>(std::count(out_.begin(), out_.end(), '\n')); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = out_.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(out_.substr(start, end - start));
    return lines;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  // After the kill: everything the child had written before it died.
  void Drain() {
    while (Read(1000)) {
    }
  }
  bool started() const { return pid_ > 0 && fd_ >= 0; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string out_;
};

// How many kill rounds a test runs: all of them in the plain build, a third
// under the sanitizers. What the rounds prove (the write order, what a restart
// shows) is the same code in every build; what a sanitizer adds, a memory
// fault while reading a file cut short, the store and kept-board fuzzers
// search far more widely.
constexpr int KillRounds(int plain) { return NUMTRAIL_SANITIZED ? plain / 3 : plain; }

// Kills the child after a random number (0..maxLines) of complete output
// lines, a random moment (0..maxDelayUs) later, and takes what it printed.
inline void KillAtARandomMoment(Child& child, std::mt19937& rng, int maxLines, int maxDelayUs) {
  const int waitLines = std::uniform_int_distribution<int>(0, maxLines)(rng);
  const int delayUs = std::uniform_int_distribution<int>(0, maxDelayUs)(rng);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (child.CompleteLines() < waitLines && std::chrono::steady_clock::now() < deadline)
    if (!child.Read(50)) break;
  std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
  child.Kill();
  child.Drain();
}
