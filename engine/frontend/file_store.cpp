/*
 * Chooses the folder for saved progress, `dataDir` before `preferenceFolder`, and opens the store
 * there; problems are logged and the caller gets a store either way.
 */
#include "engine/frontend/file_store.h"

#include <filesystem>

namespace eng::frontend {

std::unique_ptr<SettingsStore> OpenFileStore(const std::string& dataDir, const std::string& preferenceFolder,
                                             Log& log) {
  const std::string dir = dataDir.empty() ? preferenceFolder : dataDir;
  if (dir.empty()) {
    log.Error("no preference folder on this system; progress is kept for this run only");
    return std::make_unique<SettingsStore>("", log);
  }
  std::error_code ec;
  // With `ec` passed, a failure is returned, not thrown; a folder already there is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) log.Error("cannot create the data folder " + dir + ": " + ec.message());
  return std::make_unique<SettingsStore>(dir + "/progress.store", log);
}

}  // namespace eng::frontend
