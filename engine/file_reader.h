#pragma once
#include <cstddef>
#include <string>

namespace eng {

// Every file the game reads is small; anything bigger is not one of ours.
inline constexpr std::size_t kMaxReadBytes = 1 << 20;

// A whole file read, or what is wrong: `error` says it without the path and
// errorNumber holds the system error where there is one (ENOENT for a missing
// file; 0 for a file that is too big).
struct FileRead {
  bool ok = false;
  std::string text;
  std::string error;
  int errorNumber = 0;
};

// How the platform reads files. The engine never opens one itself: the front
// end hands it a reader (plain files on the desktop, the page's bundle).
class FileReader {
 public:
  virtual ~FileReader() = default;
  // A whole regular file of at most maxBytes.
  virtual FileRead Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes) const = 0;
  // The path with every link resolved; empty when nothing is there. A
  // platform without links may give the path itself and let Read say that
  // nothing is there.
  virtual std::string Resolve(const std::string& path) const = 0;
};

}  // namespace eng
