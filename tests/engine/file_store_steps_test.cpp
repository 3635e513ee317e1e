// The order of the file store's steps on disk, which no read-back can see: a
// save is durable only if the new file is flushed before it is renamed into
// place and the folder is flushed after, and a file set aside is a second
// name, flushed, with the live file left in place.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/posix/file_store_backend.h"
#include "tests/support/run_script.h"

namespace {
// The steps seen while a test records them.
bool g_recording = false;
std::vector<std::string> g_steps;

void Note(const std::string& step) {
  if (g_recording) g_steps.push_back(step);
}

template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

struct Recording {
  Recording() {
    g_steps.clear();
    g_recording = true;
  }
  ~Recording() { g_recording = false; }
};
}  // namespace

// The calls of the store code linked into this test land here first.
extern "C" int fsync(int fd) {
  struct stat st {};
  if (g_recording) Note(::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "flush folder" : "flush file");
  static const auto real = Real<int (*)(int)>("fsync");
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  if (g_recording) Note(std::string("rename to ") + std::filesystem::path(to).filename().string());
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

extern "C" int link(const char* from, const char* to) {
  if (g_recording) Note("link");
  static const auto real = Real<int (*)(const char*, const char*)>("link");
  return real(from, to);
}

extern "C" int close(int fd) {
  struct stat st {};
  if (g_recording && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) Note("close file");
  static const auto real = Real<int (*)(int)>("close");
  return real(fd);
}

namespace {

TEST(FileStoreSteps, ASaveFlushesTheNewFileRenamesItAndFlushesTheFolder) {
  const std::string dir = MakeTempDir();
  eng::FileStoreBackend store(dir + "/p.store");
  std::string error;
  ASSERT_EQ(store.Lock(error), eng::FileStoreBackend::LockResult::Held) << error;
  for (const char* text : {"A=1\n", "A=2\n"}) {
    Recording r;
    ASSERT_TRUE(store.Save(text, error)) << error;
    EXPECT_EQ(g_steps, (std::vector<std::string>{"flush file", "close file", "rename to p.store", "flush folder"}))
        << text;
  }
}

TEST(FileStoreSteps, ASetAsideIsASecondNameAndTheFolderIsFlushed) {
  const std::string dir = MakeTempDir();
  std::ofstream(dir + "/p.store") << "A=1\n";
  eng::FileStoreBackend store(dir + "/p.store");
  std::string where, error;
  {
    Recording r;
    ASSERT_TRUE(store.SetAside(where, error)) << error;
    EXPECT_EQ(g_steps, (std::vector<std::string>{"link", "flush folder"}));
  }
  // The live file stays until the next save replaces it.
  EXPECT_TRUE(std::filesystem::exists(dir + "/p.store"));
  EXPECT_TRUE(std::filesystem::exists(where));
}

}  // namespace
