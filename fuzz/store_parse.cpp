// The store file: whatever the file holds, reading it never crashes, a file
// that reads is written back to the same values, and a file that does not
// read leaves an empty store and is kept aside.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/settings_store.h"
#include "fuzz/fuzz_world.h"

namespace fs = std::filesystem;

namespace {
const std::string& Folder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/numtrail-fuzz-store-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::map<std::string, int> parsed;
  const bool ok = eng::SettingsStore::Parse(text, parsed);
  if (ok) {
    const std::string written = eng::SettingsStore::Serialize(parsed);
    std::map<std::string, int> again;
    FUZZ_CHECK(eng::SettingsStore::Parse(written, again));
    FUZZ_CHECK(again == parsed);
    FUZZ_CHECK(eng::SettingsStore::Serialize(again) == written);
  }

  // The same bytes as the file on disk, through the store's own loading.
  const std::string path = Folder() + "/progress.store";
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
  eng::Log log;
  log.SetEcho(false);
  {
    eng::SettingsStore store(path, log);
    if (ok) {
      FUZZ_CHECK(store.values() == parsed);
      FUZZ_CHECK(fs::exists(path));
    } else {
      FUZZ_CHECK(store.values().empty());
      FUZZ_CHECK(!fs::exists(path));  // moved aside, never overwritten
      FUZZ_CHECK(!log.AllLines().empty());
    }
  }
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Folder(), ec)) fs::remove(e.path(), ec);
  return 0;
}
