// The numtrail binary as a user and the outside checks meet it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "frontend/posix/file_store_backend.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

struct Exec {
  int code;
  std::string out;
};

// The game started by the shell with these arguments, its output and errors as one.
Exec RunWithShell(const std::string& args) {
  const std::string cmd = std::string(NUMTRAIL_BINARY) + " " + args + " 2>&1";
  Exec e{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return e;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) e.out.append(buf, n);
  const int status = pclose(p);
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

TEST(Cli, HelpExitsZeroAndBadFlagsExitTwoWithUsage) {
  const Exec help = RunWithShell("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: numtrail"), std::string::npos);
  for (const char* bad : {"--frobnicate", "--screen 12", "--dpi -4", "--seed x", "--screen", "extra"}) {
    const Exec e = RunWithShell(bad);
    EXPECT_EQ(e.code, 2) << bad;
    EXPECT_NE(e.out.find("usage: numtrail"), std::string::npos) << bad;
  }
}

TEST(Cli, MalformedScriptIsRejectedBeforeItRuns) {
  const ScriptRun r = RunNumtrail("dump\nstore TOTAL_COIN 5\nfly away\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.ErrHas("script:3: unknown command 'fly'")) << r.err;
  EXPECT_TRUE(r.dumps.empty()) << "nothing ran";
  EXPECT_FALSE(fs::exists(r.dataDir + "/progress.store"));
}

TEST(Title, PlayButtonLoadsTheGameSceneWithOneClickSound) {
  const ScriptRun r = RunNumtrail("frames 2\ndump\nclick btnPlay\ndump\nwait 0.5\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["scene"], "StartScene");
  EXPECT_EQ(r.dumps[0]["sound"]["clicks"], 0);
  EXPECT_EQ(r.dumps[1]["scene"], "GameScene");
  EXPECT_EQ(r.dumps[1]["sound"]["clicks"], 1);
  EXPECT_TRUE(r.dumps[1]["board"].is_null()) << "the build waits 0.2 s";
  EXPECT_FALSE(r.dumps[2]["board"].is_null());
}

TEST(Title, CameraShowsOneWorldUnitPer100Pixels) {
  for (int h : {1024, 1334, 1920, 2340, 3200}) {
    const ScriptRun r = RunNumtrail("frames 1\ndump\n", {"--screen", "800x" + std::to_string(h)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_NEAR(r.dumps[0]["camera"]["orthoSize"].get<double>(), h / 200.0, 1e-4) << h;
  }
}

TEST(Store, ValuesPersistAcrossRunsAndADamagedStoreIsReported) {
  const ScriptRun first = RunNumtrail("store TOTAL_COIN 450\nstore RQ_CURR_LEVEL 7\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const ScriptRun second = RunNumtrail("dump\n", {"--data", first.dataDir});
  ASSERT_EQ(second.dumps.size(), 1u);
  EXPECT_EQ(second.dumps[0]["store"]["TOTAL_COIN"], 450);
  EXPECT_EQ(second.dumps[0]["store"]["RQ_CURR_LEVEL"], 7);

  std::ofstream(first.dataDir + "/progress.store", std::ios::trunc) << "TOTAL_COIN=45\x7f\x01";
  const ScriptRun third = RunNumtrail("dump\nstore TOTAL_COIN 5\ndump\n", {"--data", first.dataDir});
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_TRUE(third.ErrHas("ERROR: the settings store " + first.dataDir + "/progress.store is damaged")) << third.err;
  ASSERT_EQ(third.dumps.size(), 2u);
  EXPECT_TRUE(third.dumps[0]["store"].empty());
  EXPECT_EQ(third.dumps[1]["store"]["TOTAL_COIN"], 5);
}

TEST(Cli, FilesThatAreNoScriptAndAnEmptyDataFolderExitTwo) {
  const std::string dir = MakeTempDir();
  fs::create_directory(dir + "/folder");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
  fs::create_symlink(dir + "/loop", dir + "/loop");
  // Too long to be a script, refused before it is read: one byte over, and
  // a gigabyte that takes no room on the disk.
  std::ofstream(dir + "/long") << std::string((4u << 20) + 1, '#');
  std::ofstream(dir + "/huge").close();
  fs::resize_file(dir + "/huge", 1ull << 30);
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"--headless --script " + dir + "/folder --data " + dir + "/d",
       "script:0: cannot read " + dir + "/folder: a folder"},
      {"--headless --script " + dir + "/pipe --data " + dir + "/d", "script:0: cannot read " + dir + "/pipe: a pipe"},
      {"--headless --script " + dir + "/none --data " + dir + "/d", "script:0: cannot read " + dir + "/none: No such"},
      {"--headless --script " + dir + "/loop --data " + dir + "/d",
       "script:0: cannot read " + dir + "/loop: a symbolic link loop"},
      {"--headless --script " + dir + "/long --data " + dir + "/d",
       "script:0: cannot read " + dir + "/long: too big (4194305 bytes, at most 4194304)"},
      {"--headless --script " + dir + "/huge --data " + dir + "/d",
       "script:0: cannot read " + dir + "/huge: too big (1073741824 bytes, at most 4194304)"},
      {"--headless --script - --data ''", "--data needs a folder, not an empty name"},
  };
  for (const Case& c : cases) {
    const Exec e = RunWithShell(c.args + " </dev/null");  // a pipe must not be waited on
    EXPECT_EQ(e.code, 2) << c.args;
    EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out;
  }
}

TEST(Cli, AConfigurationThatIsNoFileIsOneLineAndTheDefaults) {
  const std::string dir = MakeTempDir();
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
  fs::create_directory(dir + "/folder");
  for (const std::string& name : {std::string("pipe"), std::string("folder")}) {
    const ScriptRun r = RunNumtrail("dump\n", {"--config", dir + "/" + name});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.ErrHas("ERROR: cannot read the configuration file " + dir + "/" + name + " (a " +
                         (name == "pipe" ? "pipe" : "folder") + ", not a file); using the built-in defaults"))
        << r.err;
  }
}

TEST(Store, OneGameAtATimePerDataFolder) {
  const std::string data = MakeTempDir();
  {
    eng::FileStoreBackend running(data + "/progress.store");  // another game, as far as the binary can tell
    std::string error;
    ASSERT_EQ(running.Lock(error), eng::FileStoreBackend::LockResult::Held) << error;
    const ScriptRun second = RunNumtrail("store TOTAL_COIN 1\n", {"--data", data});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.ErrHas("ERROR: the data folder " + data + " is in use by another running game; quitting"))
        << second.err;
    EXPECT_FALSE(fs::exists(data + "/progress.store"));
  }
  const ScriptRun after = RunNumtrail("store TOTAL_COIN 1\n", {"--data", data});
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

// A folder the game may write but not read (mode 0333) cannot be locked: two
// games could both save there and one would lose its progress. A read-only
// folder (0555) takes no save at all. Either way the game says so once, plays
// with what it could read, and writes nothing.
TEST(Store, AFolderThatCannotBeLockedOrWrittenIsPlayedWithoutSaving) {
  if (std::getenv("NUMTRAIL_RUN")) GTEST_SKIP() << "the folder lock belongs to the desktop's file store";
  const std::optional<TestUser> user = UnprivilegedUser();
  if (!user) GTEST_SKIP() << "no unprivileged user to run the game as (root reads and writes every folder)";
  // Two games at once on the folder that cannot be locked, as a player
  // starting the game twice would; the read-only one is locked as usual.
  const struct {
    mode_t mode;
    const char* says;  // after the folder's name
    std::size_t games;
  } cases[] = {{0333, " to lock it: Permission denied; playing this run without saving", 2},
               {0555, ": Permission denied; playing this run without saving", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string dir = MakeTempDir();
    const std::string data = dir + "/data";
    fs::create_directory(data);
    std::ofstream(data + "/progress.store") << "TOTAL_COIN=700\n";
    // A paid hint: the coins go down in memory, and nothing is written.
    std::ofstream(dir + "/run.script")
        << "frames 2\nclick btnPlay\nwait 0.5\nclick btnHint\nwait 0.3\nclick btnOK\nwait 0.3\ndump\n";
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod((data + "/progress.store").c_str(), 0644), 0);
    ASSERT_EQ(chown(data.c_str(), user->uid, user->gid), 0);
    ASSERT_EQ(chmod(data.c_str(), c.mode), 0);
    const std::string says = std::string(c.mode == 0333 ? "ERROR: cannot open the data folder "
                                                        : "ERROR: cannot write in the data folder ") +
                             data + c.says;
    std::vector<ProgramRun> runs(c.games);
    const std::vector<std::string> args{"--headless", "--script", dir + "/run.script", "--data", data};
    std::vector<std::thread> others;
    for (std::size_t k = 1; k < c.games; ++k) others.emplace_back([&, k] { runs[k] = RunBinaryAs(args, *user); });
    runs[0] = RunBinaryAs(args, *user);
    for (std::thread& t : others) t.join();
    for (const ProgramRun& r : runs) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("cannot write the settings store"), std::string::npos) << r.err;  // said once, up front
      EXPECT_NE(r.out.find("\"TOTAL_COIN\":550"), std::string::npos) << r.out;               // in memory for this run
    }
    ASSERT_EQ(chmod(data.c_str(), 0755), 0);
    std::ifstream in(data + "/progress.store");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "TOTAL_COIN=700\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);  // no temporary, no copy
  }
}

// A shot that could not be written fails its script at its line: a full
// disk (/dev/full takes nothing), a missing folder, a folder in the way.
TEST(Shot, AFailedWriteFailsTheScriptWithItsLine) {
  const std::string dir = MakeTempDir();
  fs::create_directory(dir + "/folder");
  const struct {
    std::string path;
    std::string why;
  } cases[] = {{"/dev/full", "No space left on device"},
               {"/nonexistent-dir/x.png", "No such file or directory"},
               {dir + "/folder", "Is a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ScriptRun r = RunNumtrail("frames 1\nshot " + c.path + "\ndump\n");
    if (std::getenv("NUMTRAIL_RUN") && r.ErrHas("no offscreen renderer")) GTEST_SKIP() << "no offscreen frames";
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.ErrHas("script:2: cannot write " + c.path + ": " + c.why)) << r.err;
    EXPECT_TRUE(r.dumps.empty());  // the script stops there
  }
}

TEST(Script, SameSeedSameRun) {
  const std::string s = "click btnPlay\nwait 0.4\ndump\n";
  const ScriptRun a = RunNumtrail(s, {"--seed", "77"});
  const ScriptRun b = RunNumtrail(s, {"--seed", "77"});
  const ScriptRun c = RunNumtrail(s, {"--seed", "78"});
  ASSERT_EQ(a.dumps.size(), 1u);
  ASSERT_EQ(c.dumps.size(), 1u);
  EXPECT_EQ(a.dumps[0]["board"]["grid"], b.dumps[0]["board"]["grid"]);
  EXPECT_NE(a.dumps[0]["board"]["grid"], c.dumps[0]["board"]["grid"]);
}

}  // namespace
