/*
 * Builds real install trees in temporary folders, then runs a table of program folders and
 * relative paths through ShippedAssetsDir, expecting either the installed asset folder or the
 * source tree's.
 */
#include "app/assets_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

// PREFIX/bin next to PREFIX/share/numtrail, with or without the configuration
// file that marks a whole asset folder.
struct InstallTree {
  // Set before the constructor body, which builds under it. Two trees must not share a folder, or
  // the partial one would find the full one's config.ini.
  fs::path prefix = MakeTempDir();
  explicit InstallTree(bool withConfig) {
    fs::create_directories(prefix / "bin");
    // Made in both variants, so the partial tree differs only by its missing config.ini.
    fs::create_directories(prefix / "share/numtrail/Data");
    if (withConfig) std::ofstream(prefix / "share/numtrail/config.ini") << "# shipped\n";
  }
};

TEST(ShippedAssetsDir, InstalledAssetsNextToTheProgramElseTheSourceTree) {
  const InstallTree full(true), partial(false);
  const std::string source = "/src/numtrail/assets";
  struct Case {
    const char* what;
    std::string programDir;
    std::string relative;
    // Compared as exact text, so "P/bin" with "../share/numtrail" must come back as
    // "P/share/numtrail", with no ".." left. From "P/build/release" the same relative path leads
    // to "P/build/share/numtrail", which was never created, hence the source tree.
    std::string expected;
  } cases[] = {
      {"installed", (full.prefix / "bin").string() + "/", "../share/numtrail",
       (full.prefix / "share/numtrail").string()},
      {"no trailing slash", (full.prefix / "bin").string(), "../share/numtrail",
       (full.prefix / "share/numtrail").string()},
      {"a share folder without the configuration", (partial.prefix / "bin").string(), "../share/numtrail", source},
      {"the build tree", (full.prefix / "build/release").string(), "../share/numtrail", source},
      {"program folder unknown", "", "../share/numtrail", source},
      {"no install location", (full.prefix / "bin").string(), "", source},
  };
  for (const Case& c : cases) EXPECT_EQ(ShippedAssetsDir(c.programDir, c.relative, source), c.expected) << c.what;
}

}  // namespace
