#pragma once
#include <cstddef>
#include <string>

#include "engine/file_reader.h"

namespace eng {

// Reads a whole regular file of at most maxBytes. A FIFO, a device or a
// folder in its place is refused without blocking on it.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

// A system error as a reader of the log line understands it: a link that
// leads back to itself is a symbolic link loop, not a missing file.
std::string FileErrorText(int err);

// The path with every link resolved (realpath); empty when it does not exist.
std::string ResolvedPath(const std::string& path);

// The desktop's files, as the engine's reader.
class PosixFileReader : public FileReader {
 public:
  FileRead Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes) const override {
    return ReadRegularFile(path, maxBytes);
  }
  std::string Resolve(const std::string& path) const override { return ResolvedPath(path); }
};

}  // namespace eng
