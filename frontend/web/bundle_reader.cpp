#include "frontend/web/bundle_reader.h"

#include <emscripten.h>

#include <map>
#include <string_view>

namespace eng::web {

namespace {
// The page has one set of files, whoever reads them.
std::map<std::string, std::string>& Added() {
  static std::map<std::string, std::string> files;
  return files;
}
}  // namespace

FileRead BundleReader::Read(const std::string& path, std::size_t maxBytes) const {
  FileRead r;
  std::string_view bytes;
  bool found = false;
  if (auto it = Added().find(path); it != Added().end()) {
    bytes = it->second;
    found = true;
  }
  for (int k = 0; k < kBundledFileCount && !found; ++k)
    if (path == kBundledFiles[k].path) {
      bytes = std::string_view(kBundledFiles[k].bytes, kBundledFiles[k].length);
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

void BundleReader::Add(const std::string& path, std::string bytes) { Added()[path] = std::move(bytes); }

}  // namespace eng::web

extern "C" {
// A file the page fetched, by its path in the game's files: the bytes are
// copied, the caller frees both.
EMSCRIPTEN_KEEPALIVE void nt_add_file(const char* path, const char* bytes, int length) {
  if (!path || length < 0 || (!bytes && length > 0)) return;
  eng::web::BundleReader::Add(path, std::string(bytes ? bytes : "", static_cast<std::size_t>(length)));
}
}
