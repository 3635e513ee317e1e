// The page's level files come from one pack: each level's line as the file
// would give it, every other asset still a file, and a level the pack lacks
// failing that level alone.
#include "frontend/kit/level_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "frontend/posix/read_file.h"
#include "tests/support/run_script.h"

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct PackedAssets {
  std::string root = MakeTempDir();
  eng::PosixFileReader files;
  eng::LevelPackReader reader{files, root, root + "/levels.txt"};
  eng::Assets assets{root};
  PackedAssets() {
    Write(root + "/levels.txt", "401,445,769\n\n12,3\n");
    Write(root + "/config.ini", "key = 1\n");
    assets.SetReader(&reader);
  }
};

TEST(LevelPack, LevelsComeFromThePackAndOtherAssetsFromFiles) {
  PackedAssets p;
  struct Case {
    const char* path;
    const char* text;  // nullptr: not read
  };
  const Case cases[] = {
      {"Data/lst_0", "401,445,769"}, {"Data/lst_1", ""},      {"Data/lst_2", "12,3"}, {"Data/lst_3", nullptr},
      {"Data/lst_01", nullptr},      {"Data/lst_x", nullptr}, {"Data/lst_", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<std::string> text = p.assets.LoadText(c.path, &error);
    if (c.text) {
      EXPECT_EQ(text, std::optional<std::string>(c.text)) << c.path;
    } else {
      EXPECT_FALSE(text) << c.path;
      // The report names the level's own file, as for a missing file.
      EXPECT_NE(error.find(p.root + "/" + c.path + ".txt"), std::string::npos) << c.path << ": " << error;
    }
  }
  EXPECT_EQ(p.assets.LoadFile("config.ini"), std::optional<std::string>("key = 1\n"));
}

TEST(LevelPack, WithoutAPackOnlyTheLevelsFailUntilItComes) {
  PackedAssets p;
  std::filesystem::rename(p.root + "/levels.txt", p.root + "/later.txt");
  std::string error;
  EXPECT_FALSE(p.assets.LoadText("Data/lst_0", &error));
  EXPECT_NE(error.find("lst_0.txt"), std::string::npos) << error;
  EXPECT_EQ(p.assets.LoadFile("config.ini"), std::optional<std::string>("key = 1\n"));
  // The page writes the pack once it has fetched it.
  std::filesystem::rename(p.root + "/later.txt", p.root + "/levels.txt");
  EXPECT_EQ(p.assets.LoadText("Data/lst_2"), std::optional<std::string>("12,3"));
}

TEST(LevelPack, SplitsOnNewlinesOnly) {
  const eng::LevelPack pack("1,2\r\n3\n4");
  ASSERT_EQ(pack.size(), 3u);
  EXPECT_EQ(pack.Level(0), std::optional<std::string>("1,2\r"));
  EXPECT_EQ(pack.Level(2), std::optional<std::string>("4"));
  EXPECT_FALSE(pack.Level(3));
}

}  // namespace
