#include "frontend/posix/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {

namespace {
FileRead Fail(int err, std::string what) {
  FileRead r;
  r.errorNumber = err;
  r.error = std::move(what);
  return r;
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}
}  // namespace

std::string FileErrorText(int err) {
  if (err == ELOOP) return "a symbolic link loop";
  return std::strerror(err);
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // A file layer may open without O_NONBLOCK (the browser build's does):
  // look before opening, so a FIFO is refused without waiting for a writer.
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
    return Fail(S_ISDIR(before.st_mode) ? EISDIR : EINVAL, KindOf(before.st_mode));
  // Non-blocking open: a FIFO must not stall us before we can look at it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    return Fail(err, FileErrorText(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(err, std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, KindOf(st.st_mode));
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return Fail(0, "too big (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")");
  }
  FileRead r;
  r.text.reserve(static_cast<std::size_t>(st.st_size));
  // The size is only a hint: a file may grow while we read it.
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return Fail(err, std::strerror(err));
    }
    if (n == 0) break;
    if (r.text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return Fail(0, "too big (more than " + std::to_string(maxBytes) + " bytes)");
    }
    r.text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.ok = true;
  return r;
}

std::string ResolvedPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace eng
