#include "frontend/posix/file_store.h"

#include <filesystem>

#include "engine/memory_store_backend.h"
#include "frontend/posix/file_store_backend.h"

namespace eng::frontend {

std::unique_ptr<SettingsStore> OpenFileStore(const std::string& dataDir, const std::string& preferenceFolder,
                                             Log& log) {
  const std::string dir = dataDir.empty() ? preferenceFolder : dataDir;
  if (dir.empty()) {
    log.Error("no preference folder on this system; progress is kept for this run only");
    return std::make_unique<SettingsStore>(std::make_unique<MemoryStoreBackend>(), log);
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) log.Error("cannot create the data folder " + dir + ": " + ec.message());
  // One running game per data folder: a second one would interleave its
  // saves with ours and lose progress.
  auto file = std::make_unique<FileStoreBackend>(dir + "/progress.store");
  std::string error;
  const FileStoreBackend::LockResult lock = file->Lock(error);
  if (lock == FileStoreBackend::LockResult::InUse) {
    log.Error(error + "; quitting (one game at a time per data folder)");
    return nullptr;
  }
  // Unlocked, another game could save beside us and one of the two would
  // lose its progress; in a folder that takes no files every save would
  // fail. Either way: read what is there, write nothing, and say so once.
  if (lock == FileStoreBackend::LockResult::Held && file->CanSave(error))
    return std::make_unique<SettingsStore>(std::move(file), log);
  log.Error(error + "; playing this run without saving");
  return std::make_unique<SettingsStore>(std::move(file), log, SettingsStore::Access::ReadOnly);
}

}  // namespace eng::frontend
