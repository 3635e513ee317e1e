/*
 * Encodes a surface to PNG through SDL_image into a string, then writes that string with POSIX
 * calls. Encoding finishes before the path is opened, so a failed encode leaves an existing file
 * untouched.
 */
#include "frontend/sdl/png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/sdl/lazy_libs.h"

namespace eng::sdl {

namespace {

// An SDL stream that appends everything written to a string.
SDL_RWops* StringWriter(std::string& out) {
  // The stream only points at `out`, so the string must outlive it.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) {
    return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
  };
  // Any seek just reports the end, so this suits only an encoder that writes from start to finish.
  rw->seek = [](SDL_RWops* c, Sint64, int) {
    return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    // SDL counts objects here, not bytes.
    return n;
  };
  rw->close = [](SDL_RWops* c) {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

bool WriteBytes(const std::string& path, const std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  int err = 0;
  while (done < bytes.size() && err == 0) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as an I/O error, since retrying it could loop forever.
    if (n <= 0) err = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  struct stat st {};
  // Asked while the descriptor is still open; a device or pipe given as the path must not be
  // unlinked.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Closing can report a late write error, but an earlier one is kept.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return true;
  error = "cannot write " + path + ": " + std::strerror(err);
  if (regular) ::unlink(path.c_str());  // never leave a cut-short picture behind
  return false;
}

}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
  std::string why;
  const ImageCalls* images = Images(&why);
  if (!images) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  std::string bytes;
  SDL_RWops* rw = StringWriter(bytes);
  // The 1 makes the save close the stream, so it is not freed here.
  if (!rw || images->SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) {
    error = "cannot write " + path + ": " + SDL_GetError();
    return false;
  }
  return WriteBytes(path, bytes, error);
}

}  // namespace eng::sdl
