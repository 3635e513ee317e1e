// The board build as a whole: start-up, level choice, cells, pools, banner
// room, and what a level without anything to find does.
#include <gtest/gtest.h>

#include <regex>

#include "app/layouts.h"
#include "tests/board/board_fixture.h"
#include "ui/game_face.h"

namespace {

using boardtest::Board;
using boardtest::Count;
using boardtest::CountStarting;
using boardtest::Options;

// The frame rate and the camera size are set to other values first, so what is read afterwards
// must come from the scene's start. A second scene has to give way: its object is destroyed and
// Inst stays with the first.
TEST(StartUp, CameraFrameRateAndSingleton) {
  TestWorld tw(1080, 1920);
  tw->SetTargetFrameRate(30);
  tw->camera().orthoSize = 1.0f;
  eng::Object* first = tw->CreateObject("first");
  GameScene* a = first->Add<GameScene>();
  tw->FlushCreation();
  EXPECT_EQ(GameScene::Inst, a);
  EXPECT_FLOAT_EQ(tw->camera().orthoSize, 9.6f);
  EXPECT_EQ(tw->targetFrameRate(), 60);

  eng::Object* second = tw->CreateObject("second");
  second->Add<GameScene>();
  tw->FlushCreation();
  EXPECT_EQ(GameScene::Inst, a);
  EXPECT_TRUE(second->destroyed());
  tw.Frames(1);
  EXPECT_EQ(tw->Find("second"), nullptr);
  EXPECT_EQ(GameScene::Inst, a);
  // After the next frame Inst must be null, not a pointer to a scene that is gone.
  tw->Destroy(first);
  tw.Frames(1);
  EXPECT_EQ(GameScene::Inst, nullptr);
}

TEST(StartUp, BuildRunsOnceAfterAFifthOfASecond) {
  TestWorld tw;
  tw.LoadGame();
  GameScene* gs = GameScene::Inst;
  ASSERT_NE(gs, nullptr);
  // The wait starts with the start step in frame 1; frame 13 is 0.2 s later.
  for (int f = 1; f <= 12; ++f) {
    tw.Frames(1);
    ASSERT_FALSE(gs->built) << f;
    EXPECT_TRUE(gs->targets.empty());
    EXPECT_TRUE(gs->targetLabels.empty());
    EXPECT_TRUE(gs->lineGroups.empty());
    EXPECT_FALSE(gs->cellInfos.exists());
    EXPECT_FALSE(gs->cellObjs.exists());
  }
  tw.Frames(1);
  EXPECT_TRUE(gs->built);
  // Another second at 60 frames a second. A build that ran again in that time would log its
  // success line twice.
  tw.Frames(60);
  EXPECT_EQ(Count(tw.log.AllLines(), "INFO: Rnd succeeded."), 1);
}

TEST(Build, CellObjectsNamedAndMadeRowByRow) {
  TestWorld tw;
  tw.BuildGame();
  GameScene* gs = GameScene::Inst;
  ASSERT_TRUE(gs && gs->built);
  // Digit, row, column. The digit is required, so a cell left without one by the build would not
  // match and the count below would fall short.
  const std::regex cellName("([0-9])_([0-9]+)_([0-9]+)");
  std::vector<std::pair<int, int>> order;
  for (const auto& o : tw->objects()) {
    std::smatch m;
    if (o->destroyed() || !std::regex_match(o->name(), m, cellName)) continue;
    order.emplace_back(std::stoi(m[2]), std::stoi(m[3]));
  }
  // 11 rows of 10 cells. The k-th cell made must be row k / 10, column k % 10: number 57 is row 5,
  // column 7.
  ASSERT_EQ(order.size(), 110u);
  for (std::size_t k = 0; k < order.size(); ++k)
    EXPECT_EQ(order[k], (std::pair<int, int>{static_cast<int>(k / 10), static_cast<int>(k % 10)}));

  for (int i = 0; i < gs->rowCount; ++i)
    for (int j = 0; j < gs->colCount; ++j) {
      const BoardCell& cell = gs->cellObjs(i, j);
      const std::string& letter = gs->cellInfos(i, j)->letter;
      EXPECT_EQ(cell.inst->name(), letter + "_" + std::to_string(i) + "_" + std::to_string(j));
      EXPECT_EQ(cell.inst->position(), gs->cellPositions(i, j));
      // The scale brings the sprite's own width to the share CELL_R of a cell, so it must follow
      // the template's width as well as the cell size.
      EXPECT_FLOAT_EQ(cell.inst->localScale.x, gs->cellSize * CommonRQ::CELL_R / gs->cellPrefab.spriteWidth);
      EXPECT_EQ(cell.inst->Get<eng::Sprite>()->order, CommonRQ::ZORDER);
      const eng::WorldText* digit = FirstTextChild(cell.inst);
      EXPECT_EQ(digit->text, letter);
      EXPECT_EQ(digit->color, CommonRQ::originalColor);
    }
  // The digits draw over their cells once the cells have started.
  tw.Frames(1);
  EXPECT_EQ(FirstTextChild(gs->cellObjs(4, 4).inst)->order, CommonRQ::ZORDER + 1);
}

TEST(Build, CellsAnswerTheirHitArea) {
  // A press in the middle of a cell reaches that cell's object.
  TestWorld tw;
  tw.BuildGame();
  GameScene* gs = GameScene::Inst;
  // The first cell, one in the middle and the last one of the 11 by 10 grid. A shift or a wrong
  // scale between the camera and the layout would show at the corners first.
  for (auto [i, j] : {std::pair{0, 0}, {5, 4}, {10, 9}}) {
    const eng::Vec2 p = tw->camera().WorldToScreen(gs->cellPositions(i, j));
    EXPECT_EQ(tw->HitObjectAt(p), gs->cellObjs(i, j).inst) << i << "," << j;
  }
}

TEST(Build, LineGroupsFromTheLayoutPools) {
  // Both numbers differ from the fixture's 20 and 15, so the pools must be counted from the
  // children of lrGroup and not taken from a constant.
  Options o;
  o.groups = 21;
  o.segments = 17;
  Board b(o);
  b.Build();
  GameScene& gs = *b.gs;
  ASSERT_EQ(gs.lineGroups.size(), 21u);
  // The line takes 0.68 of a cell drawn at 0.9 of its size, which is 0.612 of the cell, and the
  // division by 100 turns pixels into world units. A cell size of 100 gives a width of 0.612.
  const float width = gs.cellSize * 0.9f / 100.0f * 0.68f;
  for (std::size_t g = 0; g < gs.lineGroups.size(); ++g) {
    const auto& lines = gs.lineGroups[g].lines;
    ASSERT_EQ(lines.size(), 17u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // In child order.
      EXPECT_EQ(lines[k]->object(), gs.lrGroup->child(g)->child(k));
      EXPECT_EQ(lines[k]->order, 0);
      EXPECT_FLOAT_EQ(lines[k]->startWidth, width);
      EXPECT_FLOAT_EQ(lines[k]->endWidth, width);
      // No line has points before the player traces anything.
      EXPECT_EQ(lines[k]->pointCount, 0);
    }
  }
  EXPECT_NEAR(width * 100.0f, gs.cellSize * 0.612f, 0.001f);
}

TEST(Build, ShippedSceneHasPoolsForTheLargestLevel) {
  TestWorld tw;
  tw.BuildGame();
  GameScene* gs = GameScene::Inst;
  ASSERT_GE(gs->lineGroups.size(), 20u);
  // A path of n cells is drawn with n - 1 segments, so the longest path of 16 cells needs 15 in
  // its group.
  for (const auto& g : gs->lineGroups) EXPECT_GE(g.lines.size(), static_cast<std::size_t>(gs->maxPathLen - 1));
  ASSERT_GE(gs->pArrPrefab.size(), 4u);
}

struct RoomCase {
  int w, h;
  float dpi;
  bool bigScreen;
};

// Room in dp is pixels * 160 / dpi. The same 79.1 px are 98.1 dp at 129 dpi but 97.4 dp at 130, so
// those two rows hold the limit from both sides. A change to the layout that moves gridBottomY
// changes these figures too.
TEST(Build, BannerRoomInDensityIndependentPixels) {
  const RoomCase cases[] = {
      {1080, 2340, 420.0f, true},                               // 453.6 px = 172.8 dp
      {1080, 1920, 480.0f, false},                              // 79.1 px = 26.4 dp
      {1080, 1920, 129.0f, true},                               // 98.1 dp: the line lies at 129.2 dpi
      {1080, 1920, 130.0f, false}, {768, 1024, 160.0f, false},  // 42.2 dp
      {1440, 3200, 560.0f, true},  {1536, 2048, 320.0f, false},
      {1080, 1920, 0.0f, true},  // no density reported: any room counts
      {768, 1024, 0.0f, true},
  };
  for (const RoomCase& c : cases) {
    Options o;
    o.w = c.w;
    o.h = c.h;
    o.dpi = c.dpi;
    Board b(o);
    b.Build();
    // There must be some room below the grid on each screen, which the rows without a density
    // count on.
    EXPECT_GT(b.gs->gridBottomY, 0.0f);
    EXPECT_EQ(b.gs->bigScreen, c.bigScreen) << c.w << "x" << c.h << " @" << c.dpi << " bottom " << b.gs->gridBottomY;
  }
}

// The stored index, the index the build must play instead when the stored one is out of range, and
// whether that is logged as an error.
struct LevelCase {
  int stored;
  int played;
  bool errorLine;
};

TEST(Build, StoredLevelChoosesTheFileAndCaption) {
  // Only the files that the cases end on exist, each with a first target of its own, so the target
  // tells which file was read.
  boardtest::LevelPack pack;
  pack.Write(0, "11,22\n");
  pack.Write(7, "77,78\n");
  pack.Write(1000, "1000,1001\n");
  const LevelCase cases[] = {
      {0, 0, false}, {7, 7, false}, {1000, 1000, false}, {-3, 0, true}, {1001, 1000, true}, {123456, 1000, true},
  };
  for (const LevelCase& c : cases) {
    TestWorld tw(1080, 2340, 420, 1, pack.Root());
    // Stored after the world is made and before the build, which reads it. An index below 0 plays
    // 0 and one above 1000 plays 1000, so 1001 and 123456 end on the same file.
    Common::SetInt(CommonRQ::KEY_CURR_LEVEL, c.stored);
    tw.BuildGame();
    GameScene* gs = GameScene::Inst;
    ASSERT_TRUE(gs && gs->built);
    EXPECT_EQ(gs->level, c.played);
    EXPECT_EQ(gs->GetCurrLevel(), c.played);
    ASSERT_NE(GameFace::Inst, nullptr);
    // The caption counts from one: index 7 reads LEVEL 8.
    EXPECT_EQ(GameFace::Inst->txtDetail->text, "LEVEL " + std::to_string(c.played + 1));
    ASSERT_FALSE(gs->targets.empty());
    const char* firstTarget = c.played == 0 ? "11" : c.played == 7 ? "77" : "1000";
    EXPECT_EQ(gs->targets[0].str, firstTarget);
    const std::string err = "ERROR: stored level index " + std::to_string(c.stored) +
                            " is outside 0..1000; playing level index " + std::to_string(c.played);
    EXPECT_EQ(Count(tw.log.AllLines(), err), c.errorLine ? 1 : 0) << c.stored;
  }
}

// A level that cannot be built says so on screen at once, with the ways on:
// the next level (stored already, so a restart or the title's play button
// moves on too) and the title. The player is never left on an empty board.
TEST(Build, LevelThatCannotBeBuiltSaysSoWithAWayOn) {
  boardtest::LevelPack pack;
  pack.Write(3, "ab,,12345678901234567\n");  // nothing usable; lst_4 and lst_1000 are missing
  const struct {
    int level;
    const char* logStart;
    const char* leave;  // the button pressed
  } cases[] = {{3, "WARN: level list Data/lst_3: dropped entry \"ab\" (not all digits)", "btnNext"},
               {4, "ERROR: cannot read level list Data/lst_4 (", "btnTitle"},
               {1000, "ERROR: cannot read level list Data/lst_1000 (", "btnTitle"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TestWorld tw(1080, 2340, 420, 1, pack.Root());
    Common::SetInt(CommonRQ::KEY_CURR_LEVEL, c.level);
    tw.BuildGame();
    GameScene* gs = GameScene::Inst;
    ASSERT_TRUE(gs && gs->built);
    EXPECT_TRUE(gs->targets.empty());
    EXPECT_FALSE(gs->touchAllowed);
    const bool last = c.level == 1000;
    // The move to the next level is stored by the build itself, before any button is pressed.
    // Index 1000 is the last and stays, since 1001 would be out of range.
    EXPECT_EQ(Common::GetInt(CommonRQ::KEY_CURR_LEVEL), last ? 1000 : c.level + 1);
    // Only the start is compared; the line for a missing file goes on after the bracket with text
    // this test leaves open.
    EXPECT_EQ(CountStarting(tw.log.AllLines(), c.logStart), 1);
    eng::Object* panel = tw->Find("canvasError");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    bool saysSo = false;
    for (const auto& o : tw->objects())
      if (const auto* t = o->Get<eng::UiText>(); t && o->activeInHierarchy())
        saysSo = saysSo || t->text == "LEVEL " + std::to_string(c.level + 1) + " CANNOT BE PLAYED";
    EXPECT_TRUE(saysSo);
    // After the last level there is no next one to offer, so the title is the only way on.
    EXPECT_EQ(tw->FindActiveButton("btnNext") != nullptr, !last);
    // A little over two seconds, so that a completion panel brought up with a delay would be seen
    // too.
    tw.Frames(125);
    EXPECT_FALSE(GameFace::Inst->canvasSS->activeSelf());  // not a completed level
    // Pressed where a player would.
    eng::Object* leave = tw->FindActiveButton(c.leave);
    ASSERT_NE(leave, nullptr);
    // The press goes through the screen position rather than straight to the button, so a button
    // covered by something else would fail here.
    tw.Down(leave->position().x, leave->position().y);
    tw.Up();
    tw.Frames(2);
    EXPECT_EQ(tw->sceneName(), std::string(c.leave) == "btnNext" ? "GameScene" : "StartScene");
  }
}

// Labels stop at 16, but the target without one must still be placed. The second line of the file
// must add no targets.
TEST(Build, SeventeenTargetsPlacedSixteenLabelled) {
  boardtest::LevelPack pack;
  pack.Write(0, "101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117\r\nignored\r\n");
  Options o;
  o.assetsRoot = pack.Root();
  Board b(o);
  b.Build();
  ASSERT_EQ(b.gs->targets.size(), 17u);
  // The carriage return at the end of the line must not stick to the last entry.
  EXPECT_EQ(b.gs->targets[16].str, "117");
  EXPECT_EQ(b.gs->targetLabels.size(), 16u);
  EXPECT_EQ(Count(b.Log(), "INFO: Rnd succeeded."), 1);
}

TEST(Build, PlayStateStartsIdle) {
  TestWorld tw;
  tw.BuildGame();
  GameScene* gs = GameScene::Inst;
  // A playable board takes touches from the start, unlike the level that cannot be built, where
  // touchAllowed is false.
  EXPECT_TRUE(gs->touchAllowed);
  EXPECT_FALSE(gs->mouseDown);
  EXPECT_FALSE(gs->mouseMoving);
  EXPECT_TRUE(gs->touchPath.empty());
  EXPECT_EQ(gs->touchStr, "");
  EXPECT_EQ(gs->lineGroupIndex, 0);
  EXPECT_EQ(gs->testIndex, 0);
  EXPECT_EQ(gs->maxPathLen, 16);
}

}  // namespace
