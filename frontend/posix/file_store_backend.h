#pragma once
#include <string>

#include "engine/store_backend.h"

namespace eng {

// The store as one file in a data folder, replaced atomically on every save:
// a fresh temporary file (created exclusively, never through a link), fsync,
// rename over the old file, fsync of the folder. A kill at any instant
// leaves the old file or the new one, whole.
class FileStoreBackend : public StoreBackend {
 public:
  explicit FileStoreBackend(std::string path);
  ~FileStoreBackend() override;
  FileStoreBackend(const FileStoreBackend&) = delete;
  FileStoreBackend& operator=(const FileStoreBackend&) = delete;

  // Takes a lock on the data folder, so that one running game owns it; the
  // lock goes with the process, also when it is killed. InUse when another
  // process holds it; Unavailable when the folder cannot be locked at all
  // (not readable, a file system without locks): `error` says why, and the
  // caller must not write there, since nothing keeps a second game out.
  enum class LockResult { Held, InUse, Unavailable };
  LockResult Lock(std::string& error);

  // Whether a save could create its temporary file in the folder now (a
  // folder that is read-only, or on a read-only disk, cannot); `error` says
  // why not. Leaves nothing behind.
  bool CanSave(std::string& error);

  std::string Name() const override { return path_; }
  StoreLoad Load() override;
  bool Save(const std::string& text, std::string& error) override;
  bool SetAside(std::string& where, std::string& error) override;

 private:
  void RemoveStaleTemporaries();
  void RemoveOldCopies();
  int FolderFd();
  std::string path_;
  std::string folder_;
  int folderFd_ = -1;
  unsigned long counter_ = 0;
};

}  // namespace eng
