#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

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
// path that is neither is missing. Header only, so the desktop tests it.
class BundleReader : public FileReader {
 public:
  BundleReader(const BundledFile* built, int count) : built_(built), count_(count) {}

  FileRead Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes) const override {
    FileRead r;
    std::string_view bytes;
    bool found = false;
    if (auto it = Added().find(path); it != Added().end()) {
      bytes = it->second;
      found = true;
    }
    for (int k = 0; k < count_ && !found; ++k)
      if (path == built_[k].path) {
        bytes = std::string_view(built_[k].bytes, built_[k].length);
        found = true;
      }
    if (!found) {
      r.error = "no such file in the page's bundle";
      return r;
    }
    if (bytes.size() > maxBytes) {
      r.error = "too big (more than " + std::to_string(maxBytes) + " bytes)";
      return r;
    }
    r.text.assign(bytes);
    r.ok = true;
    return r;
  }
  // No links in the bundle: a path is itself, and Read says when it is missing.
  std::string Resolve(const std::string& path) const override { return path; }

  // A file the page fetched, for every reader; one of the same path is
  // replaced.
  static void Add(const std::string& path, std::string bytes) { Added()[path] = std::move(bytes); }

 private:
  // The page has one set of files, whoever reads them.
  static std::map<std::string, std::string>& Added() {
    static std::map<std::string, std::string> files;
    return files;
  }
  const BundledFile* built_;
  int count_;
};

}  // namespace eng::web
