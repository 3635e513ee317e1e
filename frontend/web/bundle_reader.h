#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "engine/file_reader.h"

namespace eng::web {

// The page's files: the level files and the configuration bundled with the
// page. Nothing there is a link, a pipe or a device, so plain stream reads do.
class BundleReader : public FileReader {
 public:
  FileRead Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes) const override {
    FileRead r;
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
      r.error = "no such file in the page's bundle";
      return r;
    }
    char buf[16384];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
      if (r.text.size() + n > maxBytes) {
        r.text.clear();
        r.error = "too big (more than " + std::to_string(maxBytes) + " bytes)";
        return r;
      }
      r.text.append(buf, n);
    }
    r.ok = true;
    return r;
  }
  // No links in the bundle: a path is itself, and Read says when it is missing.
  std::string Resolve(const std::string& path) const override { return path; }
};

}  // namespace eng::web
