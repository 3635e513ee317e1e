#include "frontend/posix/file_store_backend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "frontend/posix/read_file.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Failed(const std::string& step, int err) { return step + ": " + std::strerror(err); }
}  // namespace

FileStoreBackend::FileStoreBackend(std::string path) : path_(std::move(path)) {
  folder_ = fs::path(path_).parent_path().string();
  if (folder_.empty()) folder_ = ".";
}

FileStoreBackend::~FileStoreBackend() {
  if (folderFd_ >= 0) ::close(folderFd_);
}

int FileStoreBackend::FolderFd() {
  if (folderFd_ < 0) folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return folderFd_;
}

FileStoreBackend::LockResult FileStoreBackend::Lock(std::string& error) {
  const int fd = FolderFd();
  if (fd < 0) {
    const int err = errno;
    error = Failed("cannot open the data folder " + folder_ + " to lock it", err);
    return LockResult::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      error = "the data folder " + folder_ + " is in use by another running game";
      return LockResult::InUse;
    }
    const int err = errno;
    error = Failed("cannot lock the data folder " + folder_, err);
    return LockResult::Unavailable;
  }
  RemoveStaleTemporaries();
  return LockResult::Held;
}

void FileStoreBackend::RemoveStaleTemporaries() {
  // Left by a game killed in the middle of a save; ours alone while we hold
  // the lock.
  const std::string prefix = fs::path(path_).filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (name.size() == prefix.size() || name[prefix.size()] == '-') ::unlink(it->path().c_str());
  }
}

bool FileStoreBackend::CanSave(std::string& error) {
  const std::string probe = path_ + ".tmp-" + std::to_string(::getpid()) + "-probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == EEXIST) return true;  // a name of ours left by a killed game: the folder takes files
    error = Failed("cannot write in the data folder " + folder_, err);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

StoreLoad FileStoreBackend::Load() {
  FileRead r = ReadRegularFile(path_);
  if (r.ok) return StoreLoad{StoreLoad::Kind::Text, std::move(r.text), ""};
  if (r.errorNumber == ENOENT) return {};
  return StoreLoad{StoreLoad::Kind::Unreadable, "", r.error};
}

bool FileStoreBackend::Save(const std::string& text, std::string& error) {
  // A name no other writer uses, created here and now: never a file that
  // was there before, never through a planted link.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Failed("cannot create a temporary file", errno);
    return false;
  }
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    error = Failed("cannot write the temporary file", errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = Failed("cannot write the temporary file", errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    error = Failed("cannot replace the old file", errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself is durable only once the folder is.
  const int dfd = FolderFd();
  if (dfd >= 0 && ::fsync(dfd) != 0) {
    error = Failed("cannot flush the data folder", errno);
    return false;
  }
  return true;
}

bool FileStoreBackend::SetAside(std::string& where, std::string& error) {
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  const std::string base = path_ + ".corrupt-" + std::to_string(stamp);
  bool done = false;
  for (int k = 0; k < 100 && !done; ++k) {
    where = k == 0 ? base : base + "-" + std::to_string(k);
    // A second name for the same file keeps the live one in place until the
    // next save replaces it, so no kill can leave the folder without a store.
    if (::link(path_.c_str(), where.c_str()) == 0) {
      done = true;
      break;
    }
    if (errno == EEXIST) continue;
    struct stat st {};
    if (::lstat(where.c_str(), &st) == 0) continue;
    // Not linkable (a folder, another file system, not ours): move it.
    if (::rename(path_.c_str(), where.c_str()) == 0) {
      done = true;
      break;
    }
    error = Failed("cannot move it", errno);
    return false;
  }
  if (!done) {
    error = "no free name to move it to";
    return false;
  }
  RemoveOldCopies();
  const int dfd = FolderFd();
  if (dfd >= 0) ::fsync(dfd);
  return true;
}

void FileStoreBackend::RemoveOldCopies() {
  // Where the good values cannot be written back (a full disk), every start
  // sets the same damaged file aside again: keep the newest few, by the time
  // in their names.
  constexpr std::size_t kKept = 5;
  const std::string prefix = fs::path(path_).filename().string() + ".corrupt-";
  std::vector<std::pair<unsigned long long, fs::path>> copies;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const unsigned long long stamp = std::strtoull(name.c_str() + prefix.size(), nullptr, 10);
    copies.emplace_back(stamp, it->path());
  }
  if (copies.size() <= kKept) return;
  std::sort(copies.begin(), copies.end());
  for (std::size_t k = 0; k + kKept < copies.size(); ++k) ::unlink(copies[k].second.c_str());
}

}  // namespace eng
