// Whole play flows through the real binary and its script driver, read back
// from the state dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

// Colours are written as the dump gives them, four channels from 0 to 255 with alpha last, so they
// compare directly with parsed JSON. kDim is white at alpha 64, the label colour of a found
// target.
const json kActingRgba = {0, 84, 147, 255};
const json kLineDone = {255, 54, 0, 255};
const json kWhite = {255, 255, 255, 255};
const json kGreen = {0, 255, 0, 255};
const json kHint = {19, 255, 0, 255};
const json kDim = {255, 255, 255, 64};

// A level folder of our own, and runs of the game on it with one seed. The
// board is the same in every run, because every script starts alike.
class PlayScript : public ::testing::Test {
 protected:
  // Empty until the first Level call. TearDown reads that as "no folder was made" and then deletes
  // nothing.
  std::string assets;

  // Writes one level file, for example index 4 to Data/lst_4.txt, with its targets separated by
  // commas. Later calls in the same test add to the same folder. The stream is a temporary, so the
  // file is flushed and closed at the end of the statement, before a game process reads it.
  void Level(const std::string& line, int index = 0) {
    if (assets.empty()) assets = MakeTempDir();
    std::filesystem::create_directories(assets + "/Data");
    std::ofstream(assets + "/Data/lst_" + std::to_string(index) + ".txt") << line << "\n";
  }
  void TearDown() override {
    if (!assets.empty()) std::filesystem::remove_all(assets);
  }

  // Runs `body` after the board is built; the script's dumps come back.
  ScriptRun Play(const std::string& body, const std::string& before = "") {
    // `before` goes ahead of the scene load, so a stored level index is already in place when the
    // scene picks its level. The half second lets the board finish building before `body` touches
    // it.
    const std::string script = before + "scene GameScene\nwait 0.5\n" + body;
    // The fixed seed is what lets a test read cells in one process and trace them in another.
    ScriptRun r = RunNumtrail(script, {"--assets", assets, "--seed", "11"});
    // A function that returns a value cannot use ASSERT, so a failed run still returns here.
    // Callers check the number of dumps before they index into them.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
  }

  // Spends a whole run on learning where the targets lie. Pass the same `before` as the run that
  // follows, or the two may load different levels. Without a dump the result is a null value, not
  // an object.
  json Board(const std::string& before = "") {
    ScriptRun r = Play("dump\n", before);
    if (r.dumps.empty()) return json();
    return r.dumps.back()["board"];
  }

  // Turns cells such as [[3,4],[3,5]] into "trace 3 4 3 5", or "trace 3 5 3 4" when reversed. It
  // reverses a copy, so the caller's cells keep their order for later checks.
  static std::string TraceCmd(const json& cells, bool reversed = false) {
    std::vector<json> v(cells.begin(), cells.end());
    if (reversed) std::reverse(v.begin(), v.end());
    std::ostringstream s;
    s << "trace";
    for (const json& c : v) s << " " << c[0].get<int>() << " " << c[1].get<int>();
    s << "\n";
    return s.str();
  }

  // The result refers into `board`, which must outlive it. With duplicate strings the first target
  // wins, so a test about duplicates has to go by index instead.
  static const json& Target(const json& board, const std::string& str) {
    for (const json& t : board["targets"])
      if (t["str"] == str) return t;
    // Static, so the returned reference stays valid when no target matches.
    static const json none;
    ADD_FAILURE() << "no target " << str;
    return none;
  }
};

TEST_F(PlayScript, TraceForwardsFindsAndKeepsThePath) {
  Level("12345,678");
  const json b0 = Board();
  ASSERT_TRUE(b0.is_object());
  const json cells = Target(b0, "678")["cells"];
  ScriptRun r = Play(TraceCmd(cells) + "dump\n");
  ASSERT_EQ(r.dumps.size(), 1u);
  const json b = r.dumps[0]["board"];
  EXPECT_EQ(Target(b, "678")["found"], true);
  EXPECT_EQ(Target(b, "12345")["found"], false);
  EXPECT_EQ(b["touchAllowed"], true);
  // A match moves drawing on to the next group, which leaves the found path standing in group 0.
  EXPECT_EQ(b["lineGroupIndex"], 1);
  EXPECT_EQ(b["touchPath"], json::array());
  ASSERT_EQ(b["lines"][0].size(), 2u);
  for (const json& seg : b["lines"][0]) {
    EXPECT_EQ(seg["color"], kLineDone);
    // Found lines get a lower order than the 0 of a trace still under way.
    EXPECT_EQ(seg["order"], -10);
  }
  for (const json& l : b["labels"]) EXPECT_EQ(l["done"], l["text"] == "678");
  for (const json& c : cells) EXPECT_EQ(b["digitColors"][c[0].get<int>()][c[1].get<int>()], kWhite);
  EXPECT_EQ(r.dumps[0]["ui"]["txtSlide"]["shown"], false);
  EXPECT_EQ(r.dumps[0]["ui"]["txtDetail"]["shown"], true);
}

TEST_F(PlayScript, HeldTraceShowsSlidingDigitsAndActingSegments) {
  Level("12345,678");
  // Board() is a temporary that ends with this statement, so the cells are copied out, not held by
  // reference.
  const json cells = Target(Board(), "12345")["cells"];
  std::ostringstream s;
  s << "cell-down " << cells[0][0] << " " << cells[0][1] << "\n";
  for (std::size_t k = 1; k < cells.size(); ++k) s << "cell-move " << cells[k][0] << " " << cells[k][1] << "\n";
  s << "dump\n";
  ScriptRun r = Play(s.str());
  ASSERT_EQ(r.dumps.size(), 1u);
  const json& d = r.dumps[0];
  EXPECT_EQ(d["board"]["touchStr"], "12345");
  EXPECT_EQ(d["board"]["touchPath"], cells);
  EXPECT_EQ(d["board"]["mouseDown"], true);
  EXPECT_EQ(d["board"]["mouseMoving"], true);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(d["ui"]["txtSlide"], (json{{"shown", true}, {"text", "12345"}}));
  EXPECT_EQ(d["ui"]["txtDetail"]["shown"], false);
  EXPECT_EQ(d["ui"]["btnHint"], false);
  ASSERT_EQ(d["board"]["lines"][0].size(), 4u);
  for (const json& seg : d["board"]["lines"][0]) {
    EXPECT_EQ(seg["color"], kActingRgba);
    EXPECT_EQ(seg["order"], 0);
  }
}

TEST_F(PlayScript, BackwardsIsAMissWithTheGateShutForSixFrames) {
  Level("12345,678");
  const json cells = Target(Board(), "12345")["cells"];
  // The dumps fall 0, 5 and 6 frames after the release, which pins the reopening to the sixth
  // frame and not merely to some time before it.
  ScriptRun r = Play(TraceCmd(cells, true) + "dump\nframes 5\ndump\nframes 1\ndump\n");
  ASSERT_EQ(r.dumps.size(), 3u);
  const json& a = r.dumps[0]["board"];
  EXPECT_EQ(a["touchAllowed"], false);
  EXPECT_EQ(a["touchStr"], "54321");
  EXPECT_EQ(a["lines"][0].size(), 4u);
  EXPECT_EQ(r.dumps[1]["board"]["touchAllowed"], false);
  const json& c = r.dumps[2]["board"];
  EXPECT_EQ(c["touchAllowed"], true);
  EXPECT_EQ(c["touchPath"], json::array());
  EXPECT_EQ(c["lines"][0], json::array());
  EXPECT_EQ(Target(c, "12345")["found"], false);
}

TEST_F(PlayScript, SeventeenthCellIsRefusedWithALogLine) {
  Level("12345,678");
  std::ostringstream s;
  s << "cell-down 0 0\n";
  // Snakes over two rows: k = 1 to 9 gives (0,1) to (0,9), then k = 10 gives (1,9) and k = 16
  // gives (1,3). Each step goes to a neighbour, so only the length limit can refuse the last cell.
  for (int k = 1; k < 17; ++k) s << "cell-move " << k / 10 << " " << (k / 10 == 0 ? k : 19 - k) << "\n";
  s << "dump\n";
  ScriptRun r = Play(s.str());
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["board"]["touchPath"].size(), 16u);
  EXPECT_EQ(r.dumps[0]["board"]["lines"][0].size(), 15u);
  EXPECT_TRUE(r.ErrHas("INFO: limit length passed !"));
}

TEST_F(PlayScript, EmptyReleaseReopensTheGate) {
  Level("12345,678");
  // `down` takes pointer coordinates, unlike `cell-down`, which takes a row and a column.
  ScriptRun r = Play("down 5 5\nup\ndump\nframes 6\ndump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["board"]["touchAllowed"], false);
  EXPECT_EQ(r.dumps[1]["board"]["touchAllowed"], true);
}

TEST_F(PlayScript, ReleaseBeforeTheBuildLeavesInputOpen) {
  Level("12345,678");
  // Play would wait for the build before the press, so this script is run directly with the wait
  // after the release.
  ScriptRun r =
      RunNumtrail("scene GameScene\ndown 540 1170\nup\nwait 0.5\ndump\n", {"--assets", assets, "--seed", "11"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["board"]["touchAllowed"], true);
}

// Completing a level at a stored index: what is stored, and when the panel
// shows, in frames after the release.
struct LevelEnd {
  // Counted from 0, while the message counts from 1: index 4 reads as level 5.
  int index;
  // Normally index + 1. The last index, 1000, has no successor and stays as it is.
  int stored;
  const char* message;
};

void PrintTo(const LevelEnd& c, std::ostream* os) { *os << "level index " << c.index; }

class ScriptCompletion : public PlayScript, public ::testing::WithParamInterface<LevelEnd> {};

TEST_P(ScriptCompletion, Timeline) {
  const LevelEnd c = GetParam();
  // With a single target, one trace completes the level.
  Level("56", c.index);
  const std::string before = "store RQ_CURR_LEVEL " + std::to_string(c.index) + "\n";
  // Only the file for c.index exists, so this run needs the stored index as well.
  const json cells = Board(before)["targets"][0]["cells"];
  // An interstitial is ready, so the ads step shows it.
  ScriptRun r = Play("ads B init\nads B inter 0 loaded\n" + TraceCmd(cells) +
                         "dump\nframes 119\ndump\nframes 1\ndump\nframes 17\ndump\nframes 1\ndump\n",
                     before);
  ASSERT_EQ(r.dumps.size(), 5u);
  const json& now = r.dumps[0];
  // The new index is stored at the release, long before the panel appears.
  EXPECT_EQ(now["store"]["RQ_CURR_LEVEL"], c.stored);
  EXPECT_EQ(now["board"]["touchAllowed"], false);
  EXPECT_EQ(now["ui"]["canvasSS"], false);
  EXPECT_EQ(now["ui"]["txtSlide"]["text"], "");
  // 2.0 s: 120 frames after the release frame.
  EXPECT_EQ(r.dumps[1]["ui"]["canvasSS"], false);
  const json& panel = r.dumps[2];
  EXPECT_EQ(panel["ui"]["canvasSS"], true);
  EXPECT_EQ(panel["ui"]["txtContent"], c.message);
  EXPECT_EQ(panel["board"]["touchAllowed"], false);
  EXPECT_EQ(panel["store"]["RQ_CURR_LEVEL"], c.stored);
  // 2.3 s: 138 frames.
  EXPECT_EQ(r.dumps[3]["ads"]["showing"], nullptr);
  // The dumps come after 0, 119, 120, 137 and 138 frames, so the panel and the ad are each checked
  // one frame before they are due and again on time.
  EXPECT_EQ(r.dumps[4]["ads"]["showing"], "interstitial");
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptCompletion,
                         ::testing::Values(LevelEnd{4, 5, "You have completed the LEVEL 5/1001"},
                                           LevelEnd{1000, 1000, "You have completed the LEVEL 1001/1001"}));

TEST_F(PlayScript, DuplicateTargetsNeedTwoTraces) {
  Level("56,12345,56");
  const json b0 = Board();
  const json cells = b0["targets"][0]["cells"];
  // A match leaves the gate open, so the second trace can follow with no frames between. Both go
  // over the same cells: the first finds target 0, the second target 2.
  ScriptRun r = Play(TraceCmd(cells) + "dump\n" + TraceCmd(cells) + "dump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  const json& a = r.dumps[0]["board"];
  EXPECT_EQ(a["targets"][0]["found"], true);
  EXPECT_EQ(a["targets"][2]["found"], false);
  // Labels go by text, so one find already marks "56" as done while target 2 is still open.
  for (const json& l : a["labels"])
    if (l["text"] == "56") {
      EXPECT_EQ(l["done"], true);
      EXPECT_EQ(l["color"], kDim);
    }
  EXPECT_EQ(r.dumps[1]["board"]["targets"][2]["found"], true);
  EXPECT_EQ(r.dumps[1]["board"]["lineGroupIndex"], 2);
}

TEST_F(PlayScript, TestRevealForEveryTarget) {
  Level("12345,678,90");
  const json b0 = Board();
  const std::size_t n = b0["targets"].size();
  std::string body;
  for (std::size_t t = 0; t < n; ++t) body += "call GameScene.BtnTest\ndump\n";
  // With three targets the index reads 1, 2, 3 and then 3 again, because the extra call has
  // nothing left to reveal.
  body += "call GameScene.BtnTest\ndump\n";  // past the last one
  ScriptRun r = Play(body);
  ASSERT_EQ(r.dumps.size(), n + 1);
  for (std::size_t t = 0; t < n; ++t) {
    SCOPED_TRACE(t);
    const json& b = r.dumps[t]["board"];
    EXPECT_EQ(b["testIndex"], t + 1);
    EXPECT_EQ(b["lineGroupIndex"], 0);
    const json& cells = b["targets"][t]["cells"];
    // A reveal draws target t into group t but does not count as finding it, and the group used
    // for tracing stays at 0.
    EXPECT_EQ(b["targets"][t]["found"], false);
    ASSERT_EQ(b["lines"][t].size(), cells.size() - 1);
    for (const json& seg : b["lines"][t]) EXPECT_EQ(seg["color"], kWhite);
    for (const json& c : cells) EXPECT_EQ(b["digitColors"][c[0].get<int>()][c[1].get<int>()], kGreen);
  }
  const json& last = r.dumps[n]["board"];
  EXPECT_EQ(last["testIndex"], n);
  for (const json& l : last["labels"]) EXPECT_EQ(l["done"], true);
}

TEST_F(PlayScript, HintColoursOneTargetAndFindingItRestoresTheDigits) {
  Level("12345,678");
  const json b0 = Board();
  ScriptRun r = Play("call GameScene.ShowHint\ndump\n");
  ASSERT_EQ(r.dumps.size(), 1u);
  const json& b = r.dumps[0]["board"];
  // The game chooses the target, so the test recognises it as one whose cells all have the hint
  // colour.
  std::string hinted;
  for (const json& t : b["targets"]) {
    bool all = true;
    for (const json& c : t["cells"]) all = all && b["digitColors"][c[0].get<int>()][c[1].get<int>()] == kHint;
    if (all) hinted = t["str"];
  }
  ASSERT_FALSE(hinted.empty());
  for (const json& l : b["labels"]) EXPECT_EQ(l["color"] == kHint, l["text"] == hinted);
  // Tracing the hinted target over its cells puts them back to white.
  const json cells = Target(b0, hinted)["cells"];
  // A new process with the same seed gives the same hint again, so the cells read from the first
  // board still fit.
  ScriptRun r2 = Play("call GameScene.ShowHint\n" + TraceCmd(cells) + "dump\n");
  ASSERT_EQ(r2.dumps.size(), 1u);
  const json& after = r2.dumps[0]["board"];
  for (const json& c : cells) EXPECT_EQ(after["digitColors"][c[0].get<int>()][c[1].get<int>()], kWhite);
  for (const json& l : after["labels"])
    if (l["text"] == hinted) {
      EXPECT_EQ(l["color"], kDim);
    }
}

TEST_F(PlayScript, ResetMakesEveryTraceAMiss) {
  Level("12345,678");
  const json cells = Target(Board(), "678")["cells"];
  // The cells are those that spell "678" on a board that was not reset, so only the emptied
  // letters can turn this trace into a miss.
  ScriptRun r = Play("call GameScene.Reset\n" + TraceCmd(cells) + "dump\nframes 6\ndump\n");
  ASSERT_EQ(r.dumps.size(), 2u);
  for (const json& row : r.dumps[0]["board"]["grid"]) EXPECT_EQ(row, "..........");
  EXPECT_EQ(Target(r.dumps[0]["board"], "678")["found"], false);
  // An ordinary miss keeps its digits until the clear step. Here the cells have no letters left to
  // read.
  EXPECT_EQ(r.dumps[0]["board"]["touchStr"], "");
  EXPECT_EQ(r.dumps[1]["board"]["touchAllowed"], true);
}

}  // namespace
