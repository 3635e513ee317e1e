// Hints, the label-only hint, the developer reveal and the letter reset.
#include <set>

#include "tests/play/play_fixture.h"

namespace {

// Runs hints, label-only hints, the developer reveal and the letter reset on boards built from a
// one-line level, then reads back digit colours, label colours, line groups and the find state.
// Tests call Build first, since it sets gs and records the starting label colours that later
// checks compare with. Finds are made by tracing a target's placed cells through the pointer. The
// checks keep apart what is merely shown, such as colours and dimmed labels, from progress, which
// is held in found and lineGroupIndex.
TEST_F(PlayTest, HintColoursThePlacedCellsAndLabelOfAnUnfoundTarget) {
  Build("12345,678");
  gs->ShowHint();
  int hinted = -1;
  for (std::size_t k = 0; k < gs->targets.size(); ++k)
    if (DigitColor(gs->targets[k].sLst[0]) == CommonRQ::colorHint) hinted = static_cast<int>(k);
  // Stays -1 when no target took the hint colour, so this must stop the test before the cast below
  // turns it into a huge index.
  ASSERT_GE(hinted, 0);
  const TargetEntry& t = gs->targets[static_cast<std::size_t>(hinted)];
  for (const Coord& c : t.sLst) EXPECT_EQ(DigitColor(c), CommonRQ::colorHint);
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k)
    EXPECT_EQ(LabelText(k)->color, LabelText(k)->text == t.str ? CommonRQ::colorHint : labelColors[k]);
  // A hint finds nothing.
  EXPECT_FALSE(t.found);
  EXPECT_FALSE(gs->targetLabels[0].bDone);
  EXPECT_EQ(gs->lineGroupIndex, 0);
}

TEST_F(PlayTest, HintAfterAFindPicksTheOtherTarget) {
  Build("12345,678");
  // With 678 found, 12345 is the only candidate left, so the result no longer depends on which
  // target gets picked.
  Trace(gs->targets[TargetIndex("678")].sLst);
  for (int n = 0; n < 5; ++n) gs->ShowHint();  // the same target every time
  for (const Coord& c : gs->targets[TargetIndex("12345")].sLst) EXPECT_EQ(DigitColor(c), CommonRQ::colorHint);
  for (const Coord& c : gs->targets[TargetIndex("678")].sLst) EXPECT_EQ(DigitColor(c), CommonRQ::originalColor);
  // The found label stays dimmed.
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k)
    if (LabelText(k)->text == "678") {
      EXPECT_EQ(LabelText(k)->color, CommonRQ::colorDoneBlur);
    }
}

TEST_F(PlayTest, HintsCanRepeatAndReachEveryTarget) {
  Build("12,34,56,78");
  std::set<std::string> seen;
  bool repeated = false;
  for (int n = 0; n < 40; ++n) {
    // Hint colours stay on the digits, so without this wipe targets hinted in earlier rounds would
    // be counted again in this one.
    for (const TargetEntry& t : gs->targets) gs->SetCellsColor(t.sLst, CommonRQ::originalColor);
    gs->ShowHint();
    // insert(...).second is false for a string already in the set, which marks a repeat. The
    // insert has to stay left of the ||; with repeated first, short-circuiting would stop filling
    // seen after the first repeat.
    for (const TargetEntry& t : gs->targets)
      if (DigitColor(t.sLst[0]) == CommonRQ::colorHint && DigitColor(t.sLst[1]) == CommonRQ::colorHint)
        repeated = !seen.insert(t.str).second || repeated;
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(repeated);
}

TEST_F(PlayTest, HintWithEverythingFoundDoesNothing) {
  Build("56");
  Trace(gs->targets[0].sLst);
  ASSERT_TRUE(gs->IsAllFound());
  gs->ShowHint();
  gs->ShowAHint();
  for (const Coord& c : gs->targets[0].sLst) EXPECT_EQ(DigitColor(c), CommonRQ::originalColor);
  EXPECT_EQ(LabelText(0)->color, CommonRQ::colorDoneBlur);
}

TEST_F(PlayTest, HintedTargetTracedElsewhereKeepsItsPlacedCellsHinted) {
  Build("12345,67");
  const std::size_t t = TargetIndex("67");
  const std::vector<Coord> placed = gs->targets[t].sLst;
  const std::vector<Coord> other = FindOtherPath("67", placed);
  ASSERT_FALSE(other.empty());
  // Colours the cells directly because ShowHint might choose 12345 instead.
  gs->SetCellsColor(placed, CommonRQ::colorHint);
  Trace(other);
  ASSERT_TRUE(gs->targets[t].found);
  // The other path is only guaranteed one cell outside the placed ones, so the two may overlap.
  // Shared cells are skipped here because the find restores the digits it traced.
  for (const Coord& c : placed)
    if (GameScene::GetCoordIndex(other, c.i, c.j) == -1) {
      EXPECT_EQ(DigitColor(c), CommonRQ::colorHint);
    }
  for (const Coord& c : other) EXPECT_EQ(DigitColor(c), CommonRQ::originalColor);
}

TEST_F(PlayTest, UnfoundIndicesAscend) {
  Build("12,34,56,78");
  EXPECT_EQ(gs->GetUnfoundIndices(), (std::vector<int>{0, 1, 2, 3}));
  // Found out of order, 2 before 0, so the expected {1, 3} depends on index order and not on the
  // order of finds.
  Trace(gs->targets[2].sLst);
  Trace(gs->targets[0].sLst);
  EXPECT_EQ(gs->GetUnfoundIndices(), (std::vector<int>{1, 3}));
}

TEST_F(PlayTest, LabelsColourSkipsDoneLabels) {
  Build("56,12345,56");
  // Labels are matched by text, so both 56 labels change together.
  gs->SetLabelsColor("56", CommonRQ::colorHint);
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k)
    EXPECT_EQ(LabelText(k)->color, LabelText(k)->text == "56" ? CommonRQ::colorHint : labelColors[k]);
  gs->SetLabelsDone("56");
  gs->SetLabelsColor("56", CommonRQ::foundColor);
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k)
    if (LabelText(k)->text == "56") {
      EXPECT_EQ(LabelText(k)->color, CommonRQ::colorDoneBlur);
    }
}

TEST_F(PlayTest, LabelOnlyHintColoursOneUndoneLabel) {
  Build("12,34,56,78");
  Trace(gs->targets[TargetIndex("34")].sLst);
  for (int n = 0; n < 20; ++n) {
    // Puts undone labels back to their build colours; otherwise the previous round's hint would
    // still be counted and hinted could exceed 1.
    for (std::size_t k = 0; k < gs->targetLabels.size(); ++k)
      if (!gs->targetLabels[k].bDone) LabelText(k)->color = labelColors[k];
    gs->ShowAHint();
    int hinted = 0;
    for (std::size_t k = 0; k < gs->targetLabels.size(); ++k) {
      if (LabelText(k)->color == CommonRQ::colorHint) {
        ++hinted;
        EXPECT_FALSE(gs->targetLabels[k].bDone);
      }
    }
    EXPECT_EQ(hinted, 1);
  }
  // No cells change.
  for (const TargetEntry& t : gs->targets)
    for (const Coord& c : t.sLst) EXPECT_EQ(DigitColor(c), CommonRQ::originalColor);
}

TEST_F(PlayTest, TestRevealDrawsEveryTargetInOrderWithoutFindingIt) {
  Build("12345,678,90,4321");
  const std::size_t n = gs->targets.size();
  ASSERT_EQ(n, 4u);
  for (std::size_t t = 0; t < n; ++t) {
    SCOPED_TRACE(t);
    gs->BtnTest();
    EXPECT_EQ(gs->testIndex, static_cast<int>(t) + 1);
    const std::vector<Coord>& path = gs->targets[t].sLst;
    const auto& lines = gs->lineGroups[t].lines;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      EXPECT_EQ(lines[k]->pointCount, 2);
      EXPECT_EQ(lines[k]->startColor, CommonRQ::slideColor);
      EXPECT_TRUE(lines[k]->points[0] == gs->cellPositions(path[k].i, path[k].j));
      EXPECT_TRUE(lines[k]->points[1] == gs->cellPositions(path[k + 1].i, path[k + 1].j));
    }
    // Counts the whole group, so a stray extra segment fails here even when the ones checked above
    // are right.
    EXPECT_EQ(ShownSegments(static_cast<int>(t)), static_cast<int>(path.size()) - 1);
    for (const Coord& c : path) EXPECT_EQ(DigitColor(c), CommonRQ::foundColor);
    EXPECT_FALSE(gs->targets[t].found);
  }
  // The reveal marks labels done while found stays false, so a done label doesn't prove a find.
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k) {
    EXPECT_TRUE(gs->targetLabels[k].bDone);
    EXPECT_EQ(LabelText(k)->color, CommonRQ::colorDoneBlur);
  }
  EXPECT_EQ(gs->lineGroupIndex, 0);
  // Past the last target nothing changes.
  gs->BtnTest();
  EXPECT_EQ(gs->testIndex, static_cast<int>(n));
  // Revealed targets still have to be traced; the level then completes.
  for (std::size_t t = 0; t < n; ++t) {
    // Checked before each trace, so completion can come only with the last one, despite every
    // label being done already.
    EXPECT_FALSE(gs->IsAllFound());
    Trace(gs->targets[t].sLst);
    EXPECT_TRUE(gs->targets[t].found) << t;
  }
  EXPECT_TRUE(gs->IsAllFound());
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL), 1);
}

TEST_F(PlayTest, TestRevealPastThePoolDoesNotCrash) {
  Build("12345,678");
  // Leaves one group for two targets. The second press has no lines to draw in, yet must still
  // advance testIndex and colour the digits.
  gs->lineGroups.erase(gs->lineGroups.begin() + 1, gs->lineGroups.end());  // fewer groups than targets
  gs->BtnTest();
  gs->BtnTest();
  EXPECT_EQ(gs->testIndex, 2);
  for (const Coord& c : gs->targets[1].sLst) EXPECT_EQ(DigitColor(c), CommonRQ::foundColor);
}

TEST_F(PlayTest, ResetEmptiesLettersAndEveryTraceMisses) {
  Build("12345,678");
  std::vector<std::string> shown;
  for (int i = 0; i < gs->rowCount; ++i)
    for (int j = 0; j < gs->colCount; ++j)
      shown.push_back(gs->cellObjs(i, j).inst->GetInChildren<eng::WorldText>()->text);
  gs->Reset();
  // Walks shown in the same row-by-row order in which it was filled.
  std::size_t k = 0;
  for (int i = 0; i < gs->rowCount; ++i)
    for (int j = 0; j < gs->colCount; ++j) {
      EXPECT_EQ(gs->cellInfos(i, j)->letter, "");
      // The cells still show their digits.
      EXPECT_EQ(gs->cellObjs(i, j).inst->GetInChildren<eng::WorldText>()->text, shown[k++]);
    }
  for (const TargetEntry& t : gs->targets) {
    // Keeps the pointer down so the path can be read before release: it gains every cell while the
    // string stays empty.
    Hold(t.sLst);
    EXPECT_EQ(gs->touchStr, "");
    EXPECT_EQ(gs->touchPath.size(), t.sLst.size());
    tw->Up();
    EXPECT_FALSE(t.found);
    // A miss keeps the gate closed until its clear step six frames later; without the wait, the
    // next target's press would come too early.
    tw->Frames(6);
    EXPECT_TRUE(gs->touchAllowed);
  }
  EXPECT_EQ(gs->lineGroupIndex, 0);
}

}  // namespace
