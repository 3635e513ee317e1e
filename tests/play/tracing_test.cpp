// Tracing on a built board: how presses, moves and releases shape the path,
// the top bar and the drawn segments.
#include <algorithm>

#include "tests/play/play_fixture.h"

namespace {

constexpr eng::Color kActing = CommonRQ::actingColor;

TEST_F(PlayTest, PressStartsPathAndTheSameFrameStartsTracing) {
  Build("12345,678");
  DownOn({4, 4});
  EXPECT_TRUE(gs->mouseDown);
  // An ASSERT, because the next line indexes the path and must not run on an empty one.
  ASSERT_EQ(gs->touchPath.size(), 1u);
  EXPECT_EQ(gs->touchPath[0], Coord(4, 4));
  EXPECT_EQ(gs->touchStr, gs->cellInfos(4, 4)->letter);
  // The per-frame step runs after the press in the same frame, so tracing
  // starts at once.
  EXPECT_TRUE(gs->mouseMoving);
  tw->Frames(1);
  EXPECT_TRUE(gs->mouseMoving);
  EXPECT_TRUE(gs->touchAllowed);
  EXPECT_EQ(ShownSegments(0), 0);  // one cell draws nothing
}

TEST_F(PlayTest, TracingShowsSlideTextInsteadOfTopBar) {
  Build("12345,678");
  ASSERT_NE(GameFace::Inst, nullptr);
  GameFace* face = GameFace::Inst;
  Hold({{4, 4}, {4, 5}, {5, 6}});
  EXPECT_FALSE(face->txtDetail->object()->activeInHierarchy());
  EXPECT_FALSE(face->btnHint->object()->activeInHierarchy());
  EXPECT_FALSE(face->btnSetting->object()->activeInHierarchy());
  EXPECT_TRUE(face->txtSlide->object()->activeInHierarchy());
  EXPECT_EQ(face->txtSlide->text, Letters({{4, 4}, {4, 5}, {5, 6}}));
  // The bar is checked straight after the release, before the frames a miss needs for its clear
  // step, so it does not wait for the gate to reopen.
  tw->Up();
  EXPECT_TRUE(face->txtDetail->object()->activeInHierarchy());
  EXPECT_TRUE(face->btnHint->object()->activeInHierarchy());
  EXPECT_TRUE(face->btnSetting->object()->activeInHierarchy());
  EXPECT_FALSE(face->txtSlide->object()->activeInHierarchy());
  EXPECT_EQ(face->txtSlide->text, "");
}

// Moves after a press on (5,5): what the path is afterwards.
struct MoveCase {
  const char* what;
  // Cells are visited in this order after the press, which is itself not listed.
  std::vector<Coord> moves;
  // The whole path including the pressed cell, so it has at least one entry.
  std::vector<Coord> path;
  // The moves reach the scene as entry reports on those cells, not as pointer
  // moves (a pointer cannot get two cells away without crossing the one
  // between).
  bool asEntries = false;
};

class MoveRules : public PlayTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRules, PathAfterMoves) {
  Build("12345,678");
  const MoveCase& c = GetParam();
  DownOn({5, 5});
  for (const Coord& m : c.moves) {
    // Reports this one cell by its object's name, with no crossed cell reported before it.
    if (c.asEntries)
      gs->JustTouchOn(gs->cellObjs(m.i, m.j).inst->name());
    else
      MoveTo(m);
  }
  EXPECT_EQ(gs->touchPath, c.path) << c.what;
  EXPECT_EQ(gs->touchStr, Letters(c.path)) << c.what;
  // A path of n cells draws n - 1 segments, so a path cut back to the pressed cell alone must show
  // 0.
  EXPECT_EQ(ShownSegments(0), static_cast<int>(c.path.size()) - 1) << c.what;
}

// A cell joins when its row and column each differ by at most one from the last cell. In the far
// cell case, (7,5) is two rows from (5,5) and is dropped without ending the trace, then (6,5) is
// one row away and joins. A cell already on the path cuts the path back to itself.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveRules,
    ::testing::Values(
        MoveCase{"orthogonal", {{5, 6}}, {{5, 5}, {5, 6}}}, MoveCase{"diagonal", {{4, 4}}, {{5, 5}, {4, 4}}},
        MoveCase{"every direction in turn",
                 {{4, 5}, {3, 6}, {4, 7}, {5, 7}, {6, 6}},
                 {{5, 5}, {4, 5}, {3, 6}, {4, 7}, {5, 7}, {6, 6}}},
        MoveCase{"two away is ignored", {{5, 7}}, {{5, 5}}, true},
        MoveCase{"two away on a diagonal is ignored", {{3, 3}}, {{5, 5}}, true},
        MoveCase{"the path goes on from its last cell after a far cell", {{7, 5}, {6, 5}}, {{5, 5}, {6, 5}}, true},
        MoveCase{"a jump of two cells takes the one crossed", {{5, 7}}, {{5, 5}, {5, 6}, {5, 7}}},
        MoveCase{"a jump of two on a diagonal takes the one crossed", {{3, 3}}, {{5, 5}, {4, 4}, {3, 3}}},
        MoveCase{"back onto the second-to-last cell", {{5, 6}, {5, 7}, {5, 6}}, {{5, 5}, {5, 6}}},
        MoveCase{"back onto the first cell", {{5, 6}, {5, 7}, {6, 7}, {5, 5}}, {{5, 5}}},
        MoveCase{"back then on in a new direction", {{5, 6}, {5, 7}, {5, 6}, {4, 7}}, {{5, 5}, {5, 6}, {4, 7}}},
        MoveCase{"the last cell again, after a far one, changes nothing", {{5, 6}, {9, 9}, {5, 6}}, {{5, 5}, {5, 6}}}));

TEST_F(PlayTest, SegmentsJoinCellCentresInActingColour) {
  Build("12345,678");
  const std::vector<Coord> p{{2, 2}, {3, 3}, {3, 4}, {2, 5}};
  Hold(p);
  // Tracing on a fresh board draws into group 0.
  const auto& lines = gs->lineGroups[0].lines;
  // Written as k + 1 < size so that the unsigned count is never decremented. Four cells give the
  // pairs 0-1, 1-2 and 2-3.
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[k]->pointCount, 2);
    EXPECT_TRUE(lines[k]->points[0] == gs->cellPositions(p[k].i, p[k].j));
    EXPECT_TRUE(lines[k]->points[1] == gs->cellPositions(p[k + 1].i, p[k + 1].j));
    EXPECT_EQ(lines[k]->startColor, kActing);
    EXPECT_EQ(lines[k]->endColor, kActing);
    EXPECT_EQ(lines[k]->order, CommonRQ::ZORDER - 10);
  }
  // Lines beyond the three in use must have no points, since they belong to the group whether or
  // not a path needs them.
  for (std::size_t k = p.size() - 1; k < lines.size(); ++k) EXPECT_EQ(lines[k]->pointCount, 0) << k;
  // Tracing never recolours digits.
  for (const Coord& c : p) EXPECT_EQ(DigitColor(c), CommonRQ::originalColor);
}

TEST_F(PlayTest, CuttingBackHidesTailAndResetsItsDigits) {
  Build("12345,678");
  const std::vector<Coord> p{{2, 2}, {2, 3}, {2, 4}, {2, 5}};
  Hold(p);
  // Colour the tail as a hint would, then back up over it.
  gs->SetCellsColor({{2, 4}, {2, 5}}, CommonRQ::colorHint);
  // This cell stays on the path, so its colour shows that the cut resets the tail only and does
  // not repaint the whole path.
  gs->SetCellColor(2, 2, CommonRQ::colorHint);
  // (2,3) has index 1, so the cells at indices 2 and 3 go and one segment is left of three.
  MoveTo({2, 3});
  EXPECT_EQ(gs->touchPath, (std::vector<Coord>{{2, 2}, {2, 3}}));
  EXPECT_EQ(ShownSegments(0), 1);
  EXPECT_EQ(DigitColor({2, 4}), CommonRQ::originalColor);
  EXPECT_EQ(DigitColor({2, 5}), CommonRQ::originalColor);
  // Cells that stay on the path keep their colour.
  EXPECT_EQ(DigitColor({2, 2}), CommonRQ::colorHint);
}

TEST_F(PlayTest, SixteenCellLimit) {
  Build("12345,678");
  const std::vector<Coord> snake = Snake(17);
  // Offers one cell more than the limit, so the seventeenth is refused while the trace stays held.
  Hold(snake);
  ASSERT_EQ(gs->touchPath.size(), 16u);
  EXPECT_EQ(gs->touchPath, std::vector<Coord>(snake.begin(), snake.begin() + 16));
  EXPECT_TRUE(tw->log.Contains("INFO: limit length passed !"));
  EXPECT_EQ(ShownSegments(0), 15);
  // Every further attempt logs again; the path stays.
  const auto count = [&] {
    // Reads the log afresh on each call, so the counts before and after a move can be compared.
    const auto all = tw->log.AllLines();
    return std::count_if(all.begin(), all.end(),
                         [](const std::string& l) { return l == "INFO: limit length passed !"; });
  };
  const auto before = count();
  MoveTo({2, 5});  // a neighbour of the 16th cell (1,4)
  EXPECT_EQ(count(), before + 1);
  EXPECT_EQ(gs->touchPath.size(), 16u);
  // Backing up frees room again.
  MoveTo(snake[14]);
  ASSERT_EQ(gs->touchPath.size(), 15u);
  MoveTo({2, 4});
  // The limit applies to the cells now on the path, not to the number of cells entered during the
  // trace.
  EXPECT_EQ(gs->touchPath.size(), 16u);
  EXPECT_EQ(gs->touchPath.back(), Coord(2, 4));
}

TEST_F(PlayTest, DragFromOutsideTheGridAddsNothing) {
  Build("12345,678");
  // Below the lowest row of cells: no cell there.
  const eng::Vec2 below = CellPt(gs->rowCount - 1, 5);
  // Half a cell below the centre is the edge of the lowest row, so one and a half cells puts the
  // press a full cell beyond it.
  tw->Down(below.x, below.y - gs->cellSize * 1.5f);
  EXPECT_FALSE(gs->mouseDown);
  MoveTo({10, 5});
  // The pointer is now over real cells with the button held, but the press began no trace, so
  // entering them adds nothing.
  MoveTo({9, 5});
  EXPECT_TRUE(gs->touchPath.empty());
  EXPECT_FALSE(gs->mouseMoving);
}

TEST_F(PlayTest, EntriesNeedAHeldTrace) {
  Build("12345,678");
  // No press: moving over cells does nothing.
  MoveTo({3, 3});
  MoveTo({3, 4});
  EXPECT_TRUE(gs->touchPath.empty());
  EXPECT_FALSE(gs->mouseDown);
}

TEST_F(PlayTest, PressUnderTheInterfaceIsIgnored) {
  Build("12345,678");
  // Open a panel that covers the board, as the HUD does.
  ASSERT_NE(GameFace::Inst, nullptr);
  ASSERT_NE(GameFace::Inst->canvasSetting, nullptr);
  GameFace::Inst->canvasSetting->SetActive(true);
  ASSERT_TRUE(gs->touchAllowed);  // the gate alone must not let the press through
  // On an uncovered board a press on a cell starts a path, so the open panel is the only thing
  // that can stop this one.
  DownOn({5, 5});
  EXPECT_FALSE(gs->mouseDown);
  EXPECT_TRUE(gs->touchPath.empty());
}

TEST_F(PlayTest, ClosedGateIgnoresPressesAndReleases) {
  Build("12345,678");
  gs->SetTouchAllowedState(false);
  DownOn({5, 5});
  EXPECT_FALSE(gs->mouseDown);
  EXPECT_TRUE(gs->touchPath.empty());
  tw->Up();
  // A release that was acted on would reopen the gate after six frames. Thirty frames leave ample
  // time for that to show.
  tw->Frames(30);
  EXPECT_FALSE(gs->touchAllowed);  // nobody opened it
}

TEST_F(PlayTest, ReleaseClosesGateAndMissReopensItAfterSixFrames) {
  Build("12345,678");
  // These cells spell neither target on this board, which is what makes the release a miss.
  const std::vector<Coord> p{{5, 5}, {5, 6}, {5, 7}};
  Hold(p);
  tw->Up();
  EXPECT_FALSE(gs->touchAllowed);
  EXPECT_FALSE(gs->mouseDown);
  EXPECT_FALSE(gs->mouseMoving);
  // The missed path stays until the clear step.
  EXPECT_EQ(gs->touchPath, p);
  EXPECT_EQ(gs->touchStr, Letters(p));
  EXPECT_EQ(ShownSegments(0), 2);
  // Five frames and then one more pin the clear step to the sixth frame. The path, its digits and
  // its segments go in the same step that reopens the gate.
  tw->Frames(5);
  EXPECT_FALSE(gs->touchAllowed);
  tw->Frames(1);
  EXPECT_TRUE(gs->touchAllowed);
  EXPECT_TRUE(gs->touchPath.empty());
  EXPECT_EQ(gs->touchStr, "");
  EXPECT_EQ(ShownSegments(0), 0);
  // A miss does not use up a group, so the next trace draws into the same one.
  EXPECT_EQ(gs->lineGroupIndex, 0);
}

TEST_F(PlayTest, EmptyReleaseIsAMissAndReopens) {
  Build("12345,678");
  const eng::Vec2 below = CellPt(gs->rowCount - 1, 5);
  tw->Down(below.x, below.y - gs->cellSize * 1.5f);
  // A release without a path still closes the gate and takes the miss route. Without that, the
  // reopening below would have nothing to trigger it.
  tw->Up();
  EXPECT_FALSE(gs->touchAllowed);
  tw->Frames(6);
  EXPECT_TRUE(gs->touchAllowed);
  for (const TargetEntry& t : gs->targets) EXPECT_FALSE(t.found);
}

TEST_F(PlayTest, ReleaseBeforeTheBuildReopensAndDoesNotCrash) {
  // Build would go on until the board exists, so the world and the game are loaded separately here
  // and the scene is fetched by hand.
  MakeWorld("12345,678");
  tw->LoadGame();
  gs = GameScene::Inst;
  ASSERT_NE(gs, nullptr);
  tw->Frames(1);
  // Guards the premise: if the board were built within this frame, the test would no longer cover
  // an early release.
  ASSERT_FALSE(gs->built);
  ASSERT_TRUE(gs->lineGroups.empty());
  tw->Down(540, 1170);
  tw->Up();
  EXPECT_FALSE(gs->touchAllowed);
  tw->Frames(6);
  EXPECT_TRUE(gs->touchAllowed);
  // The board still builds and plays.
  tw->Frames(20);
  ASSERT_TRUE(gs->built);
  // The early release must leave nothing behind that disturbs a normal trace, neither a closed
  // gate nor a stale path.
  Hold({{5, 5}, {5, 6}});
  EXPECT_EQ(gs->touchPath.size(), 2u);
  EXPECT_EQ(ShownSegments(0), 1);
}

TEST_F(PlayTest, BoardOperationsBeforeTheBuildDoNothing) {
  MakeWorld("12345,678");
  tw->LoadGame();
  gs = GameScene::Inst;
  ASSERT_NE(gs, nullptr);
  ASSERT_FALSE(gs->built);
  EXPECT_EQ(gs->GetGroupLines(0), nullptr);
  // A well-formed name whose last two parts are a row and a column, so only the absent board can
  // make it do nothing.
  gs->JustTouchOn("7_3_4");
  gs->DrawPathLines({{0, 0}, {0, 1}}, kActing);
  gs->SetCellColor(0, 0, kActing);
  gs->SetPathDone({{0, 0}, {0, 1}}, CommonRQ::lineDoneColor);
  gs->ShowHint();
  gs->ShowAHint();
  gs->BtnTest();
  gs->Reset();
  gs->CheckStr("");
  // A reveal with no targets must not advance the index, or the first real reveal would skip a
  // target.
  EXPECT_EQ(gs->testIndex, 0);
  EXPECT_TRUE(gs->touchPath.empty());
}

TEST_F(PlayTest, IndicesPastThePoolsDoNotCrash) {
  Build("12345,678");
  const int groups = static_cast<int>(gs->lineGroups.size());
  // Valid indices run from 0 to groups - 1, so these two calls sit just outside either end.
  EXPECT_EQ(gs->GetGroupLines(-1), nullptr);
  EXPECT_EQ(gs->GetGroupLines(groups), nullptr);
  // GetGroupLines returns null for a bad index, so the operations that take its result have to
  // accept null.
  gs->ClearGroupLines(nullptr);
  gs->SetLine(nullptr, {0, 0}, {1, 1}, kActing);
  // Tracing into a group that does not exist draws nothing but still traces.
  gs->lineGroupIndex = groups;
  Hold({{5, 5}, {5, 6}});
  EXPECT_EQ(gs->touchPath.size(), 2u);
  tw->Up();
  // The clear step after a miss also runs against the absent group and must still reach the
  // reopening of the gate.
  tw->Frames(6);
  EXPECT_TRUE(gs->touchAllowed);
  // Cells off the board are ignored by every operation that takes one.
  gs->SetCellColor(-1, 0, kActing);
  // rowCount is the first row past the end, the nearest value that is off the board.
  gs->SetCellColor(gs->rowCount, 0, kActing);
  gs->SetCellsColor({{99, 99}}, kActing);
  gs->JustTouchOn("7_99_0");
  gs->JustTouchOn("7_-1_0");
  EXPECT_TRUE(gs->touchPath.empty());
}

TEST_F(PlayTest, MalformedNamesChangeNothing) {
  Build("12345,678");
  // A trace has to be held, because without one an entry is ignored whatever its name and the test
  // would prove nothing.
  Hold({{5, 5}, {5, 6}});
  const auto path = gs->touchPath;
  // "7_5_7_1" is the telling one: its first three parts name (5,7), a neighbour of the last cell,
  // so a reader that ignored the extra part would lengthen the path.
  for (const char* name : {"", "7", "7_5", "7_5_7_1", "7_x_7", "7_5_"}) {
    gs->JustTouchOn(name);
    EXPECT_EQ(gs->touchPath, path) << name;
  }
}

TEST_F(PlayTest, CutPathAfterKeepsTheGivenIndex) {
  Build("12345,678");
  // A list of the test's own, which shows that the cut works on the list it is given and not on
  // the current path.
  std::vector<Coord> list{{0, 0}, {0, 1}, {0, 2}, {0, 3}};
  gs->CutPathAfter(list, 3);  // already last
  EXPECT_EQ(list.size(), 4u);
  gs->CutPathAfter(list, 7);  // past the end
  EXPECT_EQ(list.size(), 4u);
  // Colours the four digits first, since a reset to the original colour could not be seen on plain
  // ones.
  gs->SetCellsColor(list, kActing);
  // Index 1 is the last one kept: indices 2 and 3 leave the list and their digits are reset, while
  // (0,1) keeps its colour.
  gs->CutPathAfter(list, 1);
  EXPECT_EQ(list, (std::vector<Coord>{{0, 0}, {0, 1}}));
  EXPECT_EQ(DigitColor({0, 2}), CommonRQ::originalColor);
  EXPECT_EQ(DigitColor({0, 3}), CommonRQ::originalColor);
  EXPECT_EQ(DigitColor({0, 1}), kActing);
  gs->CutPathAfter(list, 0);
  EXPECT_EQ(list, (std::vector<Coord>{{0, 0}}));
  std::vector<Coord> none;
  gs->CutPathAfter(none, 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(PlayTest, PathStringFollowsTracingOrder) {
  Build("12345,678");
  const std::vector<Coord> p{{3, 3}, {3, 4}, {4, 4}};
  EXPECT_EQ(gs->GetPathStr(p), Letters(p));
  // The same cells in reverse must give the reversed string, because digits are read in list order
  // and not by board position.
  const std::vector<Coord> r{{4, 4}, {3, 4}, {3, 3}};
  EXPECT_EQ(gs->GetPathStr(r), Letters(r));
  EXPECT_EQ(gs->GetPathStr({}), "");
}

TEST_F(PlayTest, StateAccessors) {
  Build("12345,678");
  gs->SetTouchAllowedState(false);
  EXPECT_FALSE(gs->GetTouchAllowedState());
  gs->SetTouchAllowedState(true);
  EXPECT_TRUE(gs->GetTouchAllowedState());
  gs->SetMouseDownState(true);
  // The getter and the field are both read, so the accessor cannot drift away from the state that
  // other tests inspect directly.
  EXPECT_TRUE(gs->GetMouseDownState());
  EXPECT_TRUE(gs->mouseDown);
  gs->SetMouseMovingState(true);
  EXPECT_TRUE(gs->GetMouseMovingState());
  EXPECT_TRUE(gs->mouseMoving);
}

TEST_F(PlayTest, TracingCreatesAndDestroysNothing) {
  Build("12345,678");
  // Counted after the build, when the lines for tracing already exist. Drawing, backing up, the
  // release and the clear step must reuse them, so the count has to stay the same.
  const std::size_t objects = W().objects().size();
  Hold(Snake(16));
  MoveTo({0, 3});
  EXPECT_EQ(W().objects().size(), objects);
  tw->Up();
  tw->Frames(6);
  EXPECT_EQ(W().objects().size(), objects);
}

}  // namespace
