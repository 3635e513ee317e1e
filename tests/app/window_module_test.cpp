// The game links no SDL: it loads the window module (SDL and the libraries
// SDL needs) when it first needs a window, sound, the preference folder or a
// shot, so a headless run without shots starts several times faster.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/posix/program_folder.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

// Another build of the game (the browser's under node) has no window module.
bool OtherBuild() {
  const char* run = std::getenv("NUMTRAIL_RUN");
  return run && *run;
}

// The dynamic loader's note of every library it opens, for the runs of this scope.
class LoaderNotes {
 public:
  LoaderNotes() { setenv("LD_DEBUG", "files", 1); }
  ~LoaderNotes() { unsetenv("LD_DEBUG"); }
  LoaderNotes(const LoaderNotes&) = delete;
  LoaderNotes& operator=(const LoaderNotes&) = delete;
};

TEST(WindowModule, AHeadlessRunLoadsSdlOnlyWhenItTakesAShot) {
  if (OtherBuild()) GTEST_SKIP() << "the window module is the desktop build's";
  const std::string dir = MakeTempDir();
  const std::string shot = dir + "/title.png";
  LoaderNotes notes;
  const ScriptRun plain = RunNumtrail("frames 2\nclick btnPlay\nwait 0.3\ndump\n");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.dumps.size(), 1u);
  EXPECT_FALSE(plain.ErrHas("libSDL2")) << "SDL was loaded by a run without shots";
  EXPECT_FALSE(plain.ErrHas(fs::path(eng::frontend::kWindowModuleFile).string()));

  const ScriptRun shooting = RunNumtrail("frames 2\nshot " + shot + "\n");
  ASSERT_EQ(shooting.exitCode, 0) << shooting.err;
  EXPECT_TRUE(shooting.ErrHas("libSDL2")) << "the loader never noted SDL: is LD_DEBUG read here?";
  EXPECT_GT(fs::file_size(shot), 0u);
}

// A copy of the game in a folder of its own, without the module beside it.
TEST(WindowModule, WithoutTheModuleAShotFailsNamingItAndAHeadlessRunStillPlays) {
  if (OtherBuild()) GTEST_SKIP() << "the window module is the desktop build's";
  const std::string dir = MakeTempDir();
  const std::string game = dir + "/numtrail";
  fs::copy_file(NUMTRAIL_GAME_FILE, game);
  const std::string script = dir + "/run.script";
  auto run = [&](const std::string& text) {
    std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
    std::vector<std::string> argv = EmulatorCommand();
    for (const std::string& a :
         {game, std::string("--headless"), std::string("--script"), script, std::string("--data"), dir + "/data",
          std::string("--assets"), std::string(NUMTRAIL_SOURCE_DIR) + "/assets"})
      argv.push_back(a);
    return RunCommand(argv);
  };
  const ProgramRun plain = run("frames 2\nclick btnPlay\nwait 0.3\ndump\n");
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.err.find("ERROR"), std::string::npos) << plain.err;

  // A module on the library path is not the game's: it is never loaded.
  const std::string elsewhere = dir + "/lib";
  fs::create_directories(elsewhere);
  fs::copy_file(fs::path(NUMTRAIL_GAME_FILE).parent_path() / eng::frontend::kWindowModuleFile,
                elsewhere + "/" + eng::frontend::kWindowModuleFile);
  const char* was = std::getenv("LD_LIBRARY_PATH");
  const std::string saved = was ? was : "";
  setenv("LD_LIBRARY_PATH", elsewhere.c_str(), 1);
  const ProgramRun shooting = run("frames 2\nshot " + dir + "/title.png\n");
  if (was)
    setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
  else
    unsetenv("LD_LIBRARY_PATH");
  EXPECT_NE(shooting.exitCode, 0);
  EXPECT_NE(shooting.err.find(eng::frontend::kWindowModuleFile), std::string::npos) << shooting.err;
  EXPECT_FALSE(fs::exists(dir + "/title.png"));
}

struct FindCase {
  const char* name;
  bool beside;     // a module beside the program
  bool installed;  // a module in the install's library folder
  bool folder;     // a folder of the module's name beside the program
  const char* expect;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindWindowModule : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindWindowModule, LooksBesideTheProgramThenInTheInstall) {
  const FindCase& c = GetParam();
  const std::string root = MakeTempDir();
  const std::string bin = root + "/bin/";
  fs::create_directories(bin);
  fs::create_directories(root + "/lib/numtrail");
  const std::string file = eng::frontend::kWindowModuleFile;
  if (c.beside) std::ofstream(bin + file) << "x";
  if (c.folder) fs::create_directories(bin + file);
  if (c.installed) std::ofstream(root + "/lib/numtrail/" + file) << "x";
  const std::string found = eng::frontend::FindWindowModule(bin, "../lib/numtrail");
  const std::string want = std::string(c.expect) == "beside"      ? bin + file
                           : std::string(c.expect) == "installed" ? bin + "../lib/numtrail/" + file
                                                                  : "";
  EXPECT_EQ(found, want);
}

INSTANTIATE_TEST_SUITE_P(Places, FindWindowModule,
                         ::testing::Values(FindCase{"BesideWins", true, true, false, "beside"},
                                           FindCase{"InstalledOnly", false, true, false, "installed"},
                                           FindCase{"AFolderOfThatNameIsNoModule", false, true, true, "installed"},
                                           FindCase{"Nowhere", false, false, false, "none"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindWindowModule, AnUnknownProgramFolderFindsNothing) {
  EXPECT_EQ(eng::frontend::FindWindowModule("", "../lib/numtrail"), "");
}

}  // namespace
