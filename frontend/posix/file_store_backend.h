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
  // lock goes with the process, also when it is killed. False (and `error`
  // says so) when another process holds it. A folder that cannot be opened
  // is not locked; its saves will say what is wrong.
  bool Lock(std::string& error);

  std::string Name() const override { return path_; }
  StoreLoad Load() override;
  bool Save(const std::string& text, std::string& error) override;
  bool SetAside(std::string& where, std::string& error) override;

 private:
  void RemoveStaleTemporaries();
  int FolderFd();
  std::string path_;
  std::string folder_;
  int folderFd_ = -1;
  unsigned long counter_ = 0;
};

}  // namespace eng
