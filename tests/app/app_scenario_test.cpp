// The numtrail binary as a user and the outside checks meet it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontend/posix/file_store_backend.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

struct Exec {
  int code;
  std::string out;
};

Exec RunCommand(const std::string& args) {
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
  const Exec help = RunCommand("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: numtrail"), std::string::npos);
  for (const char* bad : {"--frobnicate", "--screen 12", "--dpi -4", "--seed x", "--screen", "extra"}) {
    const Exec e = RunCommand(bad);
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
  struct Case {
    std::string args, says;
  };
  const Case cases[] = {
      {"--headless --script " + dir + "/folder --data " + dir + "/d",
       "script:0: cannot read " + dir + "/folder: a folder"},
      {"--headless --script " + dir + "/pipe --data " + dir + "/d", "script:0: cannot read " + dir + "/pipe: a pipe"},
      {"--headless --script " + dir + "/none --data " + dir + "/d", "script:0: cannot read " + dir + "/none: No such"},
      {"--headless --script - --data ''", "--data needs a folder, not an empty name"},
  };
  for (const Case& c : cases) {
    const Exec e = RunCommand(c.args + " </dev/null");  // a pipe must not be waited on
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
    ASSERT_TRUE(running.Lock(error)) << error;
    const ScriptRun second = RunNumtrail("store TOTAL_COIN 1\n", {"--data", data});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.ErrHas("ERROR: the data folder " + data + " is in use by another running game; quitting"))
        << second.err;
    EXPECT_FALSE(fs::exists(data + "/progress.store"));
  }
  const ScriptRun after = RunNumtrail("store TOTAL_COIN 1\n", {"--data", data});
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST(Shot, WritesAPngOfTheFrame) {
  const std::string dir = MakeTempDir();
  const ScriptRun r = RunNumtrail("frames 1\nshot " + dir + "/title.png\n");
  // The browser build's command line has no offscreen painter: it says so.
  if (std::getenv("NUMTRAIL_RUN") && r.exitCode == 2 && r.ErrHas("no offscreen renderer"))
    GTEST_SKIP() << "no offscreen frames in this build";
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dir + "/title.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(Shot, UnwritablePathFailsTheScriptWithItsLine) {
  const ScriptRun r = RunNumtrail("frames 1\nshot /nonexistent-dir/x.png\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.ErrHas("script:2:")) << r.err;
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
