#pragma once
#include <cstddef>
#include <string>

namespace eng {

// Every file the game reads is small; anything bigger is not one of ours.
inline constexpr std::size_t kMaxReadBytes = 1 << 20;

// Reads a whole regular file of at most maxBytes. A FIFO, a device or a
// folder in its place is refused without blocking on it. On failure `error`
// says what is wrong (without the path) and errorNumber holds the system
// error (ENOENT for a missing file; 0 for a file that is too big).
struct FileRead {
  bool ok = false;
  std::string text;
  std::string error;
  int errorNumber = 0;
};
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

}  // namespace eng
