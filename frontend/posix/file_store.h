#pragma once
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace eng::frontend {

// The store as a file, progress.store, in dataDir, or else in the platform's
// preference folder; the folder is made when missing. With neither, the
// store lives in memory for this run, said in one error line. Null (and an
// error line) when another running game holds the folder.
std::unique_ptr<SettingsStore> OpenFileStore(const std::string& dataDir, const std::string& preferenceFolder, Log& log);

}  // namespace eng::frontend
