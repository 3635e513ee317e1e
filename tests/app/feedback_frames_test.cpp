// Every action answers on screen, frame by frame, and a screen at rest stays
// at rest: a held button shows pressed from the press frame until the pointer
// leaves it; a find, a miss and the last find move the picture on every frame
// of their animation; once they are done, frames are identical again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/sdl/offscreen.h"
#include "tests/support/run_script.h"

namespace {

using nlohmann::json;

const std::vector<std::string> kArgs = {"--seed", "7", "--screen", "540x1170", "--dpi", "210"};
const std::string kToSettledBoard = "frames 2\nclick btnPlay\nwait 1.0\n";

// A path of three neighbouring cells whose digits spell no target.
json MissPath(const json& board) {
  const auto& grid = board["grid"];
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j + 2 < 10; ++j) {
      std::string s;
      for (int k = 0; k < 3; ++k) s += grid[i].get<std::string>()[static_cast<std::size_t>(j + k)];
      bool target = false;
      for (const auto& t : board["targets"]) target = target || t["str"] == s;
      if (!target) return json::array({{i, j}, {i, j + 1}, {i, j + 2}});
    }
  return json::array();
}

struct Shots {
  std::string dir;
  std::string script;
  std::vector<std::string> names;
  // A shot after each of `n` frames.
  void Frames(const std::string& tag, int n) {
    for (int k = 0; k < n; ++k) {
      if (k > 0) script += "frames 1\n";
      Shot(tag + std::to_string(k));
    }
  }
  void Shot(const std::string& name) {
    names.push_back(name);
    script += "shot " + dir + "/" + name + ".png\n";
  }
  std::vector<eng::Color> Pixels(const std::string& name) const {
    std::string error;
    auto img = eng::sdl::ReadImage(dir + "/" + name + ".png", error);
    EXPECT_TRUE(img) << error;
    return img ? img->pixels : std::vector<eng::Color>{};
  }
  bool Same(const std::string& a, const std::string& b) const { return Pixels(a) == Pixels(b); }
  // How many of the n frames of `tag` differ from the one before.
  int Changes(const std::string& before, const std::string& tag, int n) const {
    int changed = 0;
    std::vector<eng::Color> last = Pixels(before);
    for (int k = 0; k < n; ++k) {
      std::vector<eng::Color> now = Pixels(tag + std::to_string(k));
      changed += now != last ? 1 : 0;
      last = std::move(now);
    }
    return changed;
  }
};

TEST(FeedbackFrames, EveryActionMovesThePictureAndRestIsStill) {
  const ScriptRun first = RunNumtrail(kToSettledBoard + "dump\n", kArgs);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const json board = first.dumps.at(0)["board"];
  json hint;
  for (const auto& b : first.dumps.at(0)["buttons"])
    if (b["name"] == "btnHint") hint = b["rect"];
  ASSERT_FALSE(hint.is_null());
  const json miss = MissPath(board);
  ASSERT_FALSE(miss.empty());
  const auto& targets = board["targets"];
  ASSERT_GE(targets.size(), 2u);

  Shots s{MakeTempDir(), kToSettledBoard, {}};
  s.Frames("rest", 3);
  // A press on the hint pill, a move off it (onto the top bar), a release there.
  const float hx = hint[0].get<float>() + hint[2].get<float>() * 0.5f;
  const float hy = hint[1].get<float>() + hint[3].get<float>() * 0.5f;
  s.script += "down " + std::to_string(hx) + " " + std::to_string(hy) + "\n";
  s.Shot("pressed");
  s.script += "move 270 " + std::to_string(hy) + "\n";
  s.Shot("left");
  s.script += "up\nwait 0.5\n";
  s.Shot("afterPress");
  s.script += TraceScript(targets[0]["cells"]);
  s.Frames("find", 24);
  s.script += "wait 0.5\n";
  s.Frames("foundRest", 2);
  s.script += TraceScript(miss);
  s.Frames("miss", 12);
  s.script += "wait 0.5\n";
  s.Frames("missRest", 2);
  for (std::size_t k = 1; k < targets.size(); ++k) s.script += TraceScript(targets[k]["cells"]);
  // The last find's show, a frame in every six, then the card coming in.
  for (int k = 0; k < 19; ++k) {
    s.script += "frames 6\n";
    s.Shot("win" + std::to_string(k));
  }
  s.script += "frames 5\n";
  s.Frames("card", 12);
  s.script += "wait 0.5\n";
  s.Frames("cardRest", 2);
  const ScriptRun r = RunNumtrail(s.script, kArgs);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  EXPECT_TRUE(s.Same("rest1", "rest2")) << "a board at rest repaints";
  EXPECT_FALSE(s.Same("rest2", "pressed")) << "no pressed look on the press frame";
  EXPECT_TRUE(s.Same("rest2", "left")) << "still pressed after the pointer left";
  EXPECT_TRUE(s.Same("rest2", "afterPress")) << "a press that left opened something";
  // The glow (0.24 s) and the label pop (0.28 s) move every frame, then stop.
  EXPECT_GE(s.Changes("afterPress", "find", 24), 16);
  EXPECT_FALSE(s.Same("find0", "find1"));
  EXPECT_TRUE(s.Same("foundRest0", "foundRest1"));
  // The miss shakes and fades over 0.2 s.
  EXPECT_GE(s.Changes("foundRest1", "miss", 12), 11);
  EXPECT_TRUE(s.Same("missRest0", "missRest1"));
  int winChanges = 0;
  for (int k = 1; k < 19; ++k) winChanges += s.Same("win" + std::to_string(k - 1), "win" + std::to_string(k)) ? 0 : 1;
  EXPECT_EQ(winChanges, 18) << "the 2 s before the card stand still somewhere";
  // The card comes 2 s after the last find, on the second of these frames.
  EXPECT_GE(s.Changes("win18", "card", 12), 9) << "the card pops in at once";
  EXPECT_FALSE(s.Same("card0", "card1"));
  EXPECT_FALSE(s.Same("card1", "card2")) << "the card came in one frame";
  EXPECT_TRUE(s.Same("cardRest0", "cardRest1"));
  std::filesystem::remove_all(s.dir);
}

}  // namespace
