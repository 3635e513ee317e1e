// The board through the real binary: the dump a script sees, and cell
// commands landing on the built board.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

// Dumps twice around the build. Two frames after the click the board is still null, and after a
// further 0.3 s it is whole, so a script has to wait before it reads board fields.
TEST(BoardDump, NullBeforeTheBuildThenWhole) {
  const ScriptRun r = RunNumtrail(
      "click btnPlay\n"
      "frames 2\n"
      "dump\n"
      "wait 0.3\n"
      "dump\n",
      {"--seed", "4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // An assertion that stops the test, because the lines below index both dumps.
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_TRUE(r.dumps[0].at("board").is_null());
  const json& b = r.dumps[1].at("board");
  for (const char* key :
       {"level", "rows", "cols", "bigScreen", "grid", "digitColors", "targets", "labels", "touchPath", "touchStr",
        "touchAllowed", "mouseDown", "mouseMoving", "lineGroupIndex", "testIndex", "lines", "layout"})
    EXPECT_TRUE(b.contains(key)) << key;
  EXPECT_EQ(b["level"], 0);
  EXPECT_EQ(b["rows"], 11);
  EXPECT_EQ(b["cols"], 10);
  EXPECT_EQ(b["bigScreen"], true);
  ASSERT_EQ(b["grid"].size(), 11u);
  // A grid row is one string with a character per column, so its length is the column count.
  for (const auto& row : b["grid"]) EXPECT_EQ(row.get<std::string>().size(), 10u);
  ASSERT_EQ(b["digitColors"].size(), 11u);
  // Colours are indexed by row, then column; a digit nobody has touched is opaque white.
  EXPECT_EQ(b["digitColors"][3][4], json({255, 255, 255, 255}));
  EXPECT_EQ(b["lines"].size(), 24u);
  for (const auto& g : b["lines"]) EXPECT_TRUE(g.empty());

  // Targets spell themselves on the grid; labels follow the file.
  std::ifstream in(std::string(NUMTRAIL_SOURCE_DIR) + "/assets/Data/lst_0.txt");
  std::string line;
  std::getline(in, line);
  std::string shown;
  // Joining the label texts with commas must rebuild the file's first line exactly, which checks
  // order as well as content. It can only match while that line has at most sixteen targets, since
  // labels stop there.
  for (const auto& l : b["labels"]) {
    if (!shown.empty()) shown += ',';
    shown += l["text"].get<std::string>();
    EXPECT_EQ(l["done"], false);
  }
  EXPECT_EQ(shown, line);
  for (const auto& t : b["targets"]) {
    const std::string s = t["str"];
    ASSERT_EQ(t["cells"].size(), s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
      // Each cell is a row and column pair, and character k of the target must stand on cell k.
      const int i = t["cells"][k][0], j = t["cells"][k][1];
      EXPECT_EQ(b["grid"][i].get<std::string>()[static_cast<std::size_t>(j)], s[k]);
    }
  }

  const json& lay = b["layout"];
  // The pitch is bound by width here: 0.96 of 1080 px is 1036.8, over 10 columns 103.68. The left
  // margin is 21.6, so the first centre lies at 21.6 + 51.84 = 73.44.
  EXPECT_NEAR(lay["cellSize"].get<double>(), 103.68, 0.001);
  EXPECT_NEAR(lay["gridTopY"].get<double>(), 1618.279, 0.001);
  EXPECT_NEAR(lay["gridBottomY"].get<double>(), 453.647, 0.001);
  EXPECT_NEAR(lay["cells"][0][0][0].get<double>(), 73.44, 0.001);
  EXPECT_NEAR(lay["cells"][10][9][1].get<double>(), 557.327, 0.001);
  EXPECT_EQ(lay["slots"].size(), 4u);
  EXPECT_EQ(lay["labelSprites"].size(), 4u);
  EXPECT_EQ(lay["bgSprite"].size(), 2u);
}

TEST(BoardDump, TracedCellsShowAsSegments) {
  const ScriptRun r = RunNumtrail(
      "click btnPlay\n"
      "wait 0.3\n"
      "cell-down 5 5\n"
      "cell-move 5 6\n"
      "cell-move 6 7\n"
      "dump\n",
      {"--seed", "9"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json& b = r.dumps.back().at("board");
  // The last step is diagonal and still joins the path. Three cells make two segments, numbered
  // from 0 within the first line group.
  EXPECT_EQ(b["touchPath"], json({{5, 5}, {5, 6}, {6, 7}}));
  const json& g = b["lines"][0];
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0]["k"], 0);
  EXPECT_EQ(g[1]["k"], 1);
  const json& cells = b["layout"]["cells"];
  // Component 0 is x and 1 is y. The trail must start on the centre of the first cell and end on
  // the centre of the last.
  for (int c = 0; c < 2; ++c) {
    EXPECT_NEAR(g[0]["from"][c].get<double>(), cells[5][5][c].get<double>(), 0.01);
    EXPECT_NEAR(g[1]["to"][c].get<double>(), cells[6][7][c].get<double>(), 0.01);
  }
  EXPECT_EQ(g[0]["order"], 0);
}

// Points the assets at a fresh temporary directory, so the list for stored level 5 cannot be read.
// The run still exits with 0: the error goes to the error output, touch stays off and the stored
// level moves on from 5 to 6.
TEST(BoardDump, MissingLevelFileIsReportedAndTheLevelEnds) {
  const std::string dir = MakeTempDir();
  const ScriptRun r = RunNumtrail(
      "store RQ_CURR_LEVEL 5\n"
      "click btnPlay\n"
      "wait 0.3\n"
      "dump\n",
      {"--assets", dir, "--seed", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.ErrHas("ERROR: cannot read level list Data/lst_5")) << r.err;
  const json& d = r.dumps.back();
  EXPECT_TRUE(d["board"]["targets"].empty());
  EXPECT_EQ(d["board"]["touchAllowed"], false);
  EXPECT_EQ(d["store"]["RQ_CURR_LEVEL"], 6);
}

}  // namespace
