// The board in progress, kept in the store: put back exactly when the game
// scene loads its level again, dropped by a restart and by the next level,
// and a damaged one set aside, reported once and replaced by a fresh board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "tests/support/board_state.h"
#include "tests/support/run_script.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kStart = "frames 2\nclick btnPlay\nwait 0.5\n";

std::string TraceTarget(const json& target) { return TraceScript(target["cells"]) + "frames 2\n"; }

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<fs::path> Aside(const std::string& data) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().rfind("progress.store.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

// Level 0 on seed 3 with its first target found, a hint bought and the test
// reveal drawn: the dump before leaving and the folder it left.
struct Played {
  json before;
  std::string data;
  std::string kept;  // the kept board's text
};

const Played& PlayedBoard() {
  static const Played p = [] {
    Played out;
    ScriptRun probe = RunNumtrail(kStart + "dump\n", {"--seed", "3"});
    const json& t0 = probe.dumps.at(0)["board"]["targets"][0];
    ScriptRun r = RunNumtrail("store TOTAL_COIN 400\n" + kStart + TraceTarget(t0) +
                                  "click btnHint\nwait 0.2\nclick btnOK\nwait 0.2\ncall GameScene.BtnTest\ndump\n",
                              {"--seed", "3"});
    out.before = r.dumps.at(0);
    out.data = r.dataDir;
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    eng::SettingsStore::Parse(ReadText(out.data + "/progress.store"), ints, &texts);
    out.kept = texts["KEPT_BOARD"];
    return out;
  }();
  return p;
}

// The kept text with one field (by its letter, "v" for the version) replaced.
std::string WithField(const std::string& text, char key, const std::function<std::string(std::string)>& edit) {
  std::istringstream in(text);
  std::string out, f;
  while (in >> f) {
    if (f[0] == key && (key == 'v' || f[1] == '='))
      f = key == 'v' ? edit(f) : std::string(1, key) + "=" + edit(f.substr(2));
    out += (out.empty() ? "" : " ") + f;
  }
  return out;
}

}  // namespace

TEST(KeptBoard, TheGameStartedAgainShowsTheSameBoard) {
  const Played& p = PlayedBoard();
  ASSERT_FALSE(p.kept.empty());
  EXPECT_EQ(p.before["kept"], json({{"level", 0}}));
  EXPECT_EQ(p.before["store"]["TOTAL_COIN"], 250);
  // Another seed: nothing of the board may come from a new draw.
  ScriptRun r = RunNumtrail(kStart + "dump\n", {"--data", p.data, "--seed", "99"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(BoardState(r.dumps.at(0)), BoardState(p.before));
  EXPECT_FALSE(r.ErrHas("ERROR")) << r.err;
}

TEST(KeptBoard, RestartAndTheNextLevelBuildANewBoard) {
  const Played& p = PlayedBoard();
  const std::string data = MakeTempDir();
  fs::copy_file(p.data + "/progress.store", data + "/progress.store");
  ScriptRun restart =
      RunNumtrail(kStart + "click btnSetting\nwait 0.2\nclick btnResetGame\nwait 0.5\ndump\n", {"--data", data});
  ASSERT_EQ(restart.exitCode, 0) << restart.err;
  const json& fresh = restart.dumps.at(0);
  EXPECT_TRUE(fresh["kept"].is_null());
  EXPECT_EQ(fresh["store"]["TOTAL_COIN"], 250);
  EXPECT_NE(fresh["board"]["grid"], p.before["board"]["grid"]);
  EXPECT_EQ(fresh["board"]["lineGroupIndex"], 0);

  // Every target found: the next index and no kept board, and the next
  // level's board is new.
  std::string script = kStart + "dump\n";
  ScriptRun probe = RunNumtrail(script, {"--data", data, "--seed", "5"});
  ASSERT_TRUE(probe.dumps.at(0)["kept"].is_null());
  for (const json& t : probe.dumps.at(0)["board"]["targets"]) script += TraceTarget(t);
  ScriptRun done =
      RunNumtrail(script + "dump\nwait 2.5\nclick btnNext\nwait 0.5\ndump\n", {"--data", data, "--seed", "5"});
  ASSERT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(done.dumps.at(1)["store"]["RQ_CURR_LEVEL"], 1);
  EXPECT_TRUE(done.dumps.at(1)["kept"].is_null());
  EXPECT_EQ(done.dumps.at(2)["board"]["level"], 1);
  EXPECT_EQ(done.dumps.at(2)["board"]["lineGroupIndex"], 0);
}

TEST(KeptBoard, ABoardOfAnotherLevelIsLeftAloneAndNotShown) {
  const Played& p = PlayedBoard();
  const std::string data = MakeTempDir();
  std::ofstream(data + "/progress.store") << "RQ_CURR_LEVEL=1\nKEPT_BOARD=\"" << p.kept << "\"\n";
  ScriptRun r = RunNumtrail(kStart + "dump\n", {"--data", data});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dumps.at(0)["board"]["level"], 1);
  EXPECT_EQ(r.dumps.at(0)["board"]["lineGroupIndex"], 0);
  EXPECT_FALSE(r.ErrHas("kept board")) << r.err;
  EXPECT_TRUE(Aside(data).empty());
}

// The level file changed under a kept board (an update of the game): the
// board is set aside and the new level built.
TEST(KeptBoard, ABoardOfALevelFileThatChangedIsSetAside) {
  const Played& p = PlayedBoard();
  const std::string data = MakeTempDir();
  const std::string assets = MakeTempDir();
  fs::create_directories(assets + "/Data");
  std::ofstream(assets + "/Data/lst_0.txt") << "123,456,789\n";
  std::ofstream(data + "/progress.store") << "KEPT_BOARD=\"" << p.kept << "\"\n";
  ScriptRun r = RunNumtrail(kStart + "dump\n", {"--data", data, "--assets", assets});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.ErrHas("unusable (the level's targets have changed)")) << r.err;
  EXPECT_EQ(Aside(data).size(), 1u);
  EXPECT_EQ(r.dumps.at(0)["board"]["targets"][0]["str"], "123");
}

struct Damage {
  std::string name;
  std::function<std::string(const std::string&)> edit;
  std::string why;  // in the log line
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedKeptBoard : public ::testing::TestWithParam<Damage> {};

// Each damaged board is reported in one line, kept aside with the store as it
// was, and the level is built fresh with the coins kept.
TEST_P(DamagedKeptBoard, IsSetAsideReportedOnceAndTheLevelBuiltFresh) {
  const Played& p = PlayedBoard();
  const std::string damaged = GetParam().edit(p.kept);
  ASSERT_NE(damaged, p.kept);
  const std::string data = MakeTempDir();
  const std::string stored = "TOTAL_COIN=250\nKEPT_BOARD=\"" + damaged + "\"\n";
  std::ofstream(data + "/progress.store", std::ios::binary) << stored;
  ScriptRun r = RunNumtrail(kStart + "dump\n", {"--data", data, "--seed", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json& d = r.dumps.at(0);
  int lines = 0;
  for (const json& l : d["log"]) {
    const std::string s = l.get<std::string>();
    if (s.find("kept board") == std::string::npos) continue;
    ++lines;
    EXPECT_EQ(s.rfind("ERROR: the kept board of level index 0", 0), 0u) << s;
    EXPECT_NE(s.find("(" + GetParam().why), std::string::npos) << s;
    EXPECT_NE(s.find("building the level anew"), std::string::npos) << s;
  }
  EXPECT_EQ(lines, 1) << d["log"].dump();
  const std::vector<fs::path> aside = Aside(data);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), stored);
  EXPECT_EQ(ReadText(data + "/progress.store"), "TOTAL_COIN=250\n");
  EXPECT_TRUE(d["kept"].is_null());
  EXPECT_EQ(d["board"]["lineGroupIndex"], 0);
  EXPECT_TRUE(d["board"]["lines"][0].empty());
}

namespace {
// The first entry's piece number `piece` (pieces joined by '/') starts with
// `cell` in place of its first cell.
std::string CellAt(std::string v, int piece, const std::string& cell) {
  std::size_t at = 0;
  for (int k = 0; k < piece; ++k) at = v.find('/', at) + 1;
  const std::size_t end = v.find_first_of(",/;", at);
  return v.replace(at, end - at, cell);
}
std::string FoundTrailCells(const std::string& text) {
  std::string f;
  WithField(text, 'F', [&f](std::string v) { return f = v; });
  return f.substr(f.find('/') + 1);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedKeptBoard,
    ::testing::Values(
        Damage{"CutShort", [](const std::string& t) { return t.substr(0, t.size() / 2); }, "damaged"},
        Damage{"Garbage", [](const std::string&) { return std::string("v1 ???"); }, "damaged"},
        Damage{"NoVersion", [](const std::string&) { return std::string("L=0 hello"); }, "no format version"},
        Damage{"OldVersion", [](const std::string& t) { return WithField(t, 'v', [](std::string) { return "v0"; }); },
               "format version v0"},
        Damage{"LevelFileChanged",
               [](const std::string& t) { return WithField(t, 'H', [](std::string) { return "0123456789abcdef"; }); },
               "the level's targets have changed"},
        Damage{"WrongDigitUnderAFoundTrail",
               [](const std::string& t) {
                 // The trail's first cell holds another digit (the placed
                 // target beside it is checked first when they share it).
                 const std::string cells = FoundTrailCells(t);
                 const int i = std::stoi(cells), j = std::stoi(cells.substr(cells.find('.') + 1));
                 return WithField(t, 'G', [i, j](std::string g) {
                   char& c = g[static_cast<std::size_t>(i * 10 + j)];
                   c = c == '9' ? '0' : static_cast<char>(c + 1);
                   return g;
                 });
               },
               "wrong digits under a"},
        Damage{
            "TargetCellOffTheGrid",
            [](const std::string& t) { return WithField(t, 'T', [](std::string v) { return CellAt(v, 2, "11.0"); }); },
            "a target's cells: a cell off the grid"},
        Damage{"TrailNotAChain",
               [](const std::string& t) {
                 return WithField(t, 'F', [](std::string v) { return v.substr(0, v.find('/') + 1) + "0.0,5.5,10.9"; });
               },
               "a found trail: not a chain of neighbours"},
        Damage{"TargetFoundTwice",
               [](const std::string& t) { return WithField(t, 'F', [](std::string v) { return v + ";" + v; }); },
               "a target found twice"},
        Damage{"FoundWithoutTrail",
               [](const std::string& t) { return WithField(t, 'F', [](std::string) { return ""; }); },
               "a found target without its trail"},
        Damage{
            "SegmentOffTheGrid",
            [](const std::string& t) { return WithField(t, 'S', [](std::string v) { return CellAt(v, 1, "40.0"); }); },
            "a segment off the grid"},
        Damage{"TooLarge", [](const std::string& t) { return t + std::string(20000, 'x'); }, "larger than"}),
    [](const ::testing::TestParamInfo<Damage>& i) { return i.param.name; });

namespace {

std::string KeptText(const std::string& data) {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
  eng::SettingsStore::Parse(ReadText(data + "/progress.store"), ints, &texts);
  return texts["KEPT_BOARD"];
}

// Play on level 0 (seed 3) that draws found trails in more than one way.
struct Look {
  std::string name;
  std::function<std::string(const json& targets)> play;
};
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

const std::string kHuesOn = "store OPT_TRAIL_COLOURS 1\n";

const json& Targets() {
  static const json t = RunNumtrail(kStart + "dump\n", {"--seed", "3"}).dumps.at(0)["board"]["targets"];
  return t;
}

// The play, to its dump before leaving, with the trail colours off or on.
ScriptRun PlayLook(const Look& l, bool hues) {
  return RunNumtrail((hues ? kHuesOn : "") + kStart + l.play(Targets()) + "frames 2\ndump\n", {"--seed", "3"});
}

// The keys of the board state where `a` and `b` differ, with both values.
std::string Differences(const json& a, const json& b) {
  std::string out;
  for (auto it = a.begin(); it != a.end(); ++it)
    if (b[it.key()] != it.value()) out += "\n  " + it.key() + ": " + it.value().dump() + "\n  vs " + b[it.key()].dump();
  return out;
}

class KeptBoardLook : public ::testing::TestWithParam<Look> {};

// The board started again looks as it did before leaving, in the plain look
// and with a hue for each trail: the look is the switch's, not the kept text's.
TEST_P(KeptBoardLook, TheBoardStartedAgainLooksAsBefore) {
  for (const bool hues : {false, true}) {
    SCOPED_TRACE(hues ? "trail colours on" : "trail colours off");
    const ScriptRun before = PlayLook(GetParam(), hues);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const json& lines = before.dumps.at(0)["board"]["lines"];
    ASSERT_FALSE(lines[1].empty());
    if (hues) {
      EXPECT_NE(lines[0].back()["color"], lines[1][0]["color"]) << "two found trails share a hue";
    }
    const ScriptRun again = RunNumtrail(kStart + "dump\n", {"--data", before.dataDir, "--seed", "99"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const json was = BoardState(before.dumps.at(0)), now = BoardState(again.dumps.at(0));
    EXPECT_TRUE(now == was) << "started again:" << Differences(now, was);
  }
}

// The kept text is the same whichever look the board had, and a board kept
// in one look comes back in the look the switch now asks for.
TEST_P(KeptBoardLook, TheKeptTextHoldsNoLook) {
  const ScriptRun plain = PlayLook(GetParam(), false);
  const ScriptRun hued = PlayLook(GetParam(), true);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(hued.exitCode, 0) << hued.err;
  EXPECT_EQ(KeptText(plain.dataDir), KeptText(hued.dataDir));
  const ScriptRun switched = RunNumtrail(kHuesOn + kStart + "dump\n", {"--data", plain.dataDir, "--seed", "99"});
  ASSERT_EQ(switched.exitCode, 0) << switched.err;
  const json want = BoardState(hued.dumps.at(0)), now = BoardState(switched.dumps.at(0));
  EXPECT_TRUE(now == want) << "kept plain, started with the hues:" << Differences(now, want);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptBoardLook,
    ::testing::Values(Look{"TwoFinds", [](const json& t) { return TraceTarget(t[0]) + TraceTarget(t[1]); }},
                      // The reveal draws over the first found trail; the find after
                      // it must leave that drawing as it is.
                      Look{"ARevealOverAFoundTrailThenAFind",
                           [](const json& t) {
                             return TraceTarget(t[0]) + "call GameScene.BtnTest\nframes 1\n" + TraceTarget(t[1]);
                           }},
                      Look{"RevealsAheadThenFinds",
                           [](const json& t) {
                             return "call GameScene.BtnTest\nframes 1\ncall GameScene.BtnTest\ncall "
                                    "GameScene.BtnTest\nframes 1\n" +
                                    TraceTarget(t[1]) + TraceTarget(t[0]);
                           }}),
    [](const ::testing::TestParamInfo<Look>& i) { return i.param.name; });

TEST(KeptBoard, TrailsFoundBeforeTheGameStartedAgainKeepTheirOwnColours) {
  ScriptRun probe = RunNumtrail(kStart + "dump\n", {"--seed", "3"});
  ASSERT_EQ(probe.exitCode, 0) << probe.err;
  const json& targets = probe.dumps.at(0)["board"]["targets"];
  ScriptRun first = RunNumtrail(
      kStart + "store OPT_TRAIL_COLOURS 1\n" + TraceTarget(targets[0]) + TraceTarget(targets[1]) + "frames 2\ndump\n",
      {"--seed", "3"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const json& lines = first.dumps.at(0)["board"]["lines"];
  ASSERT_GE(lines.size(), 2u);
  ASSERT_NE(lines[0].at(0)["color"], lines[1].at(0)["color"]);
  ScriptRun again = RunNumtrail(kStart + "frames 2\ndump\n", {"--data", first.dataDir, "--seed", "3"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.dumps.at(0)["board"]["lines"], lines);
}
