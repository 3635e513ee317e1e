/*
 * Sets up a GameScene from hand-made templates and a hand-made line pool, so that its build can be
 * run alone and its results read. Constructing a Board only prepares the scene; the test can still
 * store a level before Build() lays it out. Placement tests can leave the build out, fill the
 * grids themselves and read them back row by row as text. A test's own level files come from a
 * LevelPack, which must still be alive when the build reads them.
 */
#pragma once
// A bare game-scene board in a test world: plain templates of known sizes,
// no HUD, no touch receivers. Lets a test run the build (or parts of it) on
// any screen, level file and seed.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/common_rq.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "common/common.h"
#include "engine/world.h"
#include "tests/support/test_world.h"

namespace boardtest {

inline eng::Template SpriteWithText(const std::string& name, float w, float h) {
  eng::Template t;
  t.spriteWidth = w;
  t.spriteHeight = h;
  // The captures are copies because the template runs this after the function has returned. The
  // size stands on the template as well as on the sprite, since a cell's scale is worked out from
  // the template's spriteWidth.
  t.build = [name, w, h](eng::World& world) {
    eng::Object* o = world.CreateObject(name);
    auto* s = o->Add<eng::Sprite>();
    s->width = w;
    s->height = h;
    world.CreateObject("text", o)->Add<eng::WorldText>();
    return o;
  };
  return t;
}

inline eng::Template PlainSprite(const std::string& name, float w, float h, int order) {
  eng::Template t;
  t.spriteWidth = w;
  t.spriteHeight = h;
  t.build = [name, w, h, order](eng::World& world) {
    eng::Object* o = world.CreateObject(name);
    auto* s = o->Add<eng::Sprite>();
    s->width = w;
    s->height = h;
    s->order = order;
    return o;
  };
  return t;
}

struct Options {
  int w = 1080;
  int h = 2340;
  float dpi = 420.0f;
  std::uint64_t seed = 1;
  std::string assetsRoot;  // "" = the shipped assets
  // Twenty groups of 15 segments: 15 are enough to join the 16 cells of the longest path.
  int groups = 20;
  int segments = 15;
  float labelW = 250.0f;
  float labelH = 100.0f;
};

struct Board {
  TestWorld tw;
  GameScene* gs = nullptr;

  explicit Board(const Options& o = Options()) : tw(o.w, o.h, o.dpi, o.seed, o.assetsRoot) {
    eng::World& w = *tw;
    eng::Object* root = w.CreateObject("board");
    gs = root->Add<GameScene>();
    gs->cellPrefab = SpriteWithText("cell", 100.0f, 100.0f);
    for (int k = 0; k < 4; ++k) gs->pArrPrefab.push_back(SpriteWithText("label", o.labelW, o.labelH));
    gs->bgSearchingPrefab = PlainSprite("band", 64.0f, 32.0f, 3);
    eng::Object* lr = w.CreateObject("lrGroup");
    for (int g = 0; g < o.groups; ++g) {
      eng::Object* group = w.CreateObject("group", lr);
      for (int k = 0; k < o.segments; ++k) w.CreateObject("seg", group)->Add<eng::LineSegment>();
    }
    gs->lrGroup = lr;
    // Comes last, once the templates and lrGroup are in place: this starts the new objects, and
    // GameScene::Inst is set from here on.
    w.FlushCreation();
  }

  eng::World& world() { return *tw; }
  eng::Vec2 Screen(eng::Vec2 worldPos) { return tw->camera().WorldToScreen(worldPos); }
  void SetLevel(int level) { Common::SetInt(CommonRQ::KEY_CURR_LEVEL, level); }
  // Builds at once, without the fifth of a second that a loaded game waits first.
  void Build() { gs->RunBuild(); }
  std::vector<std::string> Log() { return tw.log.AllLines(); }

  // Empty grids as the build makes them, for placement alone.
  void EmptyGrids() {
    gs->occupied = Grid<bool>(gs->rowCount, gs->colCount);
    gs->cellInfos = Grid<std::unique_ptr<CellInfo>>(gs->rowCount, gs->colCount);
    // A default unique_ptr is null, and SetLetters and Letters read through these, so each cell
    // gets a CellInfo with no letter.
    for (auto& c : gs->cellInfos) c = std::make_unique<CellInfo>("");
  }
  // Rows of letters, '.' for a free cell.
  void SetLetters(const std::vector<std::string>& rows) {
    // Starting from empty grids leaves the cells past the end of a short row free. The rows must
    // fit within rowCount by colCount.
    EmptyGrids();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      for (int j = 0; j < static_cast<int>(rows[static_cast<std::size_t>(i)].size()); ++j) {
        const char c = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        gs->cellInfos(i, j)->letter = c == '.' ? std::string() : std::string(1, c);
      }
  }
  std::string Letters(int i) const {
    std::string s;
    for (int j = 0; j < gs->colCount; ++j) {
      const std::string& l = gs->cellInfos(i, j)->letter;
      s += l.empty() ? "." : l;
    }
    return s;
  }
};

inline int Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const auto& l : lines) n += l == line ? 1 : 0;
  return n;
}

inline int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
  int n = 0;
  // rfind from position 0 can match only there, so this tests just the start of the line.
  for (const auto& l : lines) n += l.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

// A private assets folder holding the given level files (index -> text).
struct LevelPack {
  std::filesystem::path root;
  LevelPack() {
    char tmpl[] = "/tmp/numtrail-levels-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) root = d;
    std::filesystem::create_directories(root / "Data");
  }
  ~LevelPack() {
    // Only ever the folder made above.
    if (root.filename().string().rfind("numtrail-levels-", 0) != 0) return;
    // With an error code, remove_all reports a file error instead of throwing, which from a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Write(int index, const std::string& text) const {
    std::ofstream(root / "Data" / ("lst_" + std::to_string(index) + ".txt"), std::ios::binary) << text;
  }
  std::string Root() const { return root.string(); }
};

}  // namespace boardtest
