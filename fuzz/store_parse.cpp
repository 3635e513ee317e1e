// The store file: whatever the file holds, reading it never crashes, a file
// that reads is written back to the same values, and a file with damaged
// lines keeps its good ones, is kept aside and is written back clean.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/settings_store.h"
#include "frontend/posix/file_store_backend.h"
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
  std::map<std::string, std::string> texts;
  const bool ok = eng::SettingsStore::Parse(text, parsed, &texts);
  if (ok) {
    const std::string written = eng::SettingsStore::Serialize(parsed, texts);
    std::map<std::string, int> again;
    std::map<std::string, std::string> againTexts;
    FUZZ_CHECK(eng::SettingsStore::Parse(written, again, &againTexts));
    FUZZ_CHECK(again == parsed && againTexts == texts);
    FUZZ_CHECK(eng::SettingsStore::Serialize(again, againTexts) == written);
  }

  // The same bytes as the file on disk, through the store's own loading.
  const std::string path = Folder() + "/progress.store";
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
  eng::Log log;
  log.SetEcho(false);
  {
    eng::SettingsStore store(std::make_unique<eng::FileStoreBackend>(path), log);
    FUZZ_CHECK(store.values() == parsed && store.texts() == texts);
    if (!ok) {
      FUZZ_CHECK(!log.AllLines().empty());
      // The damaged bytes are kept aside as they were; the live file is
      // the good lines, written back.
      int aside = 0;
      for (const auto& e : fs::directory_iterator(Folder()))
        if (e.path().filename().string().rfind("progress.store.corrupt-", 0) == 0) {
          std::ifstream in(e.path(), std::ios::binary);
          FUZZ_CHECK(std::string((std::istreambuf_iterator<char>(in)), {}) == text);
          ++aside;
        }
      FUZZ_CHECK(aside == 1);
      std::ifstream in(path, std::ios::binary);
      FUZZ_CHECK(std::string((std::istreambuf_iterator<char>(in)), {}) == eng::SettingsStore::Serialize(parsed, texts));
    }
  }
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Folder(), ec)) fs::remove(e.path(), ec);
  return 0;
}
