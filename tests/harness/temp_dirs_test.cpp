// The test support's temporary folders go away with the test program, also
// when a test fails. The program runs itself on a hidden test, with its own
// temporary root, and the folders that test reports making must be gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

// What the hidden tests do: make folders directly and through a run of the
// game, print them, and pass or fail.
void MakeFoldersAndReport() {
  const std::string a = MakeTempDir();
  std::ofstream(a + "/file") << "kept until exit";
  const ScriptRun run = RunNumtrail("frames 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(run.dataDir + "/progress.store") || fs::exists(run.dataDir));
  std::cout << "made " << a << "\nmade " << fs::path(run.dataDir).parent_path().string() << "\n" << std::flush;
}

TEST(TempDirsChild, DISABLED_Passes) { MakeFoldersAndReport(); }
TEST(TempDirsChild, DISABLED_Fails) {
  MakeFoldersAndReport();
  ADD_FAILURE() << "failing on purpose";
}

struct ChildRun {
  int exitCode = -1;
  std::vector<std::string> made;
};

// Runs this test program on one hidden test with TMPDIR set to `tmp`.
ChildRun RunSelf(const std::string& test, const std::string& tmp) {
  const std::string out = tmp + ".out";
  // Under an emulator /proc/self/exe names the emulated program, which the
  // host may not start by itself.
  std::vector<std::string> argv = EmulatorCommand();
  argv.push_back(fs::read_symlink("/proc/self/exe").string());
  argv.push_back("--gtest_filter=TempDirsChild." + test);
  argv.push_back("--gtest_also_run_disabled_tests");
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int n = open("/dev/null", O_RDWR);
    dup2(o, 1);
    dup2(n, 2);
    setenv("TMPDIR", tmp.c_str(), 1);
    execvp(cargv[0], cargv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("made ", 0) == 0) r.made.push_back(line.substr(5));
  return r;
}

TEST(TempDirs, AreGoneWhenTheTestProgramEndsPassedOrFailed) {
  const struct {
    const char* test;
    int exitCode;
  } cases[] = {{"DISABLED_Passes", 0}, {"DISABLED_Fails", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test);
    const std::string tmp = MakeTempDir() + "/tmp";
    fs::create_directories(tmp);
    const ChildRun r = RunSelf(c.test, tmp);
    EXPECT_EQ(r.exitCode, c.exitCode);
    ASSERT_EQ(r.made.size(), 2u) << "the hidden test did not get to make its folders";
    for (const std::string& d : r.made) {
      EXPECT_EQ(fs::path(d).parent_path(), fs::path(tmp)) << d << " is not under the test's temporary root";
      EXPECT_FALSE(fs::exists(d)) << d << " was left behind";
    }
    EXPECT_TRUE(fs::is_empty(tmp)) << "something was left in " << tmp;
  }
}

}  // namespace
