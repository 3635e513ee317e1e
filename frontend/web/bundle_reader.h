#pragma once
#include <cstddef>
#include <string>

#include "engine/file_reader.h"

namespace eng::web {

// A file built into the wasm (frontend/web/embed_files.mjs writes the list).
struct BundledFile {
  const char* path;
  const char* bytes;
  std::size_t length;
};
extern const BundledFile kBundledFiles[];
extern const int kBundledFileCount;

// The page's files, all in memory: those built into the wasm (the
// configuration) and those the page hands in once it has fetched them
// (levels.txt, through nt_add_file). There is no file system beneath: a
// path that is neither is missing.
class BundleReader : public FileReader {
 public:
  FileRead Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes) const override;
  // No links in the bundle: a path is itself, and Read says when it is missing.
  std::string Resolve(const std::string& path) const override { return path; }
  // A file the page fetched; one of the same path is replaced.
  static void Add(const std::string& path, std::string bytes);
};

}  // namespace eng::web
