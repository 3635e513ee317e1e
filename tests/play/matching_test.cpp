// Releasing a traced path: what counts as a find, what a find leaves on
// screen, and how the level ends.
#include <algorithm>
#include <climits>
#include <ostream>

#include "common/common.h"
#include "tests/play/play_fixture.h"

namespace {

std::vector<Coord> Reversed(std::vector<Coord> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

TEST_F(PlayTest, TracingAPlacedTargetFindsIt) {
  Build("12345,678");
  const std::size_t t = TargetIndex("678");
  const std::vector<Coord> path = gs->targets[t].sLst;
  gs->SetCellsColor(path, CommonRQ::colorHint);  // a hint shown earlier
  Trace(path);
  EXPECT_TRUE(gs->targets[t].found);
  EXPECT_FALSE(gs->targets[TargetIndex("12345")].found);
  // Input returns in the same frame, and the next trace starts clean.
  EXPECT_TRUE(gs->touchAllowed);
  EXPECT_TRUE(gs->touchPath.empty());
  EXPECT_EQ(gs->touchStr, "");
  EXPECT_EQ(gs->lineGroupIndex, 1);
  // The found path keeps its segments, recoloured and sunk below new paths.
  const auto& lines = gs->lineGroups[0].lines;
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[k]->pointCount, 2);
    EXPECT_EQ(lines[k]->startColor, CommonRQ::lineDoneColor);
    EXPECT_EQ(lines[k]->endColor, CommonRQ::lineDoneColor);
    EXPECT_EQ(lines[k]->order, CommonRQ::ZORDER - 20);
    EXPECT_TRUE(lines[k]->points[0] == gs->cellPositions(path[k].i, path[k].j));
  }
  EXPECT_EQ(ShownSegments(0), 2);
  // Its digits are back to normal, hint or not.
  for (const Coord& c : path) EXPECT_EQ(DigitColor(c), CommonRQ::originalColor);
  // Its label, and only its label, is dimmed.
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k) {
    const bool mine = LabelText(k)->text == "678";
    EXPECT_EQ(gs->targetLabels[k].bDone, mine);
    EXPECT_EQ(LabelText(k)->color, mine ? CommonRQ::colorDoneBlur : labelColors[k]);
  }
  // Later frames leave the found path alone.
  tw->Frames(30);
  EXPECT_EQ(ShownSegments(0), 2);
}

TEST_F(PlayTest, NextPathGoesIntoTheNextGroup) {
  Build("12345,678");
  Trace(gs->targets[TargetIndex("678")].sLst);
  ASSERT_EQ(gs->lineGroupIndex, 1);
  Hold({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
  EXPECT_EQ(ShownSegments(1), 3);
  EXPECT_EQ(ShownSegments(0), 2);
  EXPECT_EQ(gs->lineGroups[0].lines[0]->startColor, CommonRQ::lineDoneColor);
  tw->Up();
  tw->Frames(6);
  // The miss clears its own group only.
  EXPECT_EQ(ShownSegments(1), 0);
  EXPECT_EQ(ShownSegments(0), 2);
}

TEST_F(PlayTest, OtherCellsWithTheSameDigitsFindTheTarget) {
  Build("12345,67");
  const std::size_t t = TargetIndex("67");
  const std::vector<Coord> other = FindOtherPath("67", gs->targets[t].sLst);
  ASSERT_FALSE(other.empty()) << "no second 67 on this board";
  Trace(other);
  EXPECT_TRUE(gs->targets[t].found);
  EXPECT_EQ(gs->lineGroupIndex, 1);
}

TEST_F(PlayTest, BackwardsIsAMissUnlessTheReversedDigitsAreATarget) {
  Build("12345,678");
  Trace(Reversed(gs->targets[TargetIndex("12345")].sLst));
  EXPECT_FALSE(gs->targets[TargetIndex("12345")].found);
  EXPECT_EQ(gs->lineGroupIndex, 0);
  EXPECT_FALSE(gs->touchAllowed);
  tw->Frames(6);
  EXPECT_TRUE(gs->touchAllowed);
}

TEST_F(PlayTest, ReversedDigitsFindTheOtherTarget) {
  Build("123,321,45");
  Trace(Reversed(gs->targets[TargetIndex("123")].sLst));
  EXPECT_FALSE(gs->targets[TargetIndex("123")].found);
  EXPECT_TRUE(gs->targets[TargetIndex("321")].found);
}

TEST_F(PlayTest, PalindromesAreFoundEitherWay) {
  Build("121,34543,67");
  Trace(Reversed(gs->targets[TargetIndex("121")].sLst));
  EXPECT_TRUE(gs->targets[TargetIndex("121")].found);
  Trace(gs->targets[TargetIndex("34543")].sLst);
  EXPECT_TRUE(gs->targets[TargetIndex("34543")].found);
  EXPECT_EQ(gs->lineGroupIndex, 2);
}

TEST_F(PlayTest, AFoundTargetDoesNotMatchAgain) {
  Build("12345,678");
  const std::vector<Coord> path = gs->targets[TargetIndex("678")].sLst;
  Trace(path);
  ASSERT_EQ(gs->lineGroupIndex, 1);
  Trace(path);
  EXPECT_EQ(gs->lineGroupIndex, 1);
  EXPECT_FALSE(gs->touchAllowed);  // a miss
  tw->Frames(6);
  EXPECT_TRUE(gs->touchAllowed);
}

TEST_F(PlayTest, DuplicateTargetsDimBothLabelsAndNeedTwoTraces) {
  Build("56,12345,56");
  ASSERT_EQ(gs->targets.size(), 3u);
  ASSERT_EQ(gs->targets[0].str, "56");
  ASSERT_EQ(gs->targets[2].str, "56");
  Trace(gs->targets[2].sLst);  // the second one's cells: still the first entry
  EXPECT_TRUE(gs->targets[0].found);
  EXPECT_FALSE(gs->targets[2].found);
  int dimmed = 0;
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k)
    if (LabelText(k)->text == "56") {
      EXPECT_TRUE(gs->targetLabels[k].bDone);
      EXPECT_EQ(LabelText(k)->color, CommonRQ::colorDoneBlur);
      ++dimmed;
    }
  EXPECT_EQ(dimmed, 2);
  Trace(gs->targets[TargetIndex("12345")].sLst);
  EXPECT_TRUE(gs->touchAllowed);  // not complete yet
  Trace(gs->targets[2].sLst);
  EXPECT_TRUE(gs->targets[2].found);
  EXPECT_FALSE(gs->touchAllowed);  // that was the last one
  EXPECT_EQ(gs->lineGroupIndex, 3);
}

TEST_F(PlayTest, ATapEvaluatesOneDigit) {
  Build("7,12345");
  const Coord seven = gs->targets[TargetIndex("7")].sLst[0];
  // A tap on some other digit is a miss.
  Coord other{-1, -1};
  for (int i = 0; i < gs->rowCount && other.i < 0; ++i)
    for (int j = 0; j < gs->colCount; ++j)
      if (gs->cellInfos(i, j)->letter != "7") {
        other = {i, j};
        break;
      }
  DownOn(other);
  tw->Up();
  EXPECT_FALSE(gs->targets[TargetIndex("7")].found);
  tw->Frames(6);
  DownOn(seven);
  tw->Up();
  EXPECT_TRUE(gs->targets[TargetIndex("7")].found);
  EXPECT_EQ(ShownSegments(0), 0);
  EXPECT_TRUE(gs->touchAllowed);
}

TEST_F(PlayTest, MissKeepsPathUntilItsClearStep) {
  Build("12345,678");
  const std::vector<Coord> path{{9, 0}, {9, 1}, {9, 2}};
  gs->SetCellsColor(path, CommonRQ::colorHint);
  Trace(path);
  for (int f = 0; f < 5; ++f) {
    tw->Frames(1);
    EXPECT_EQ(gs->touchPath, path) << f;
    EXPECT_EQ(ShownSegments(0), 2) << f;
  }
  tw->Frames(1);
  EXPECT_TRUE(gs->touchPath.empty());
  // The clear step does not recolour digits.
  for (const Coord& c : path) EXPECT_EQ(DigitColor(c), CommonRQ::colorHint);
}

// Finding every target of a one-target level at a stored level index.
struct CompletionCase {
  int level;
  int stored;  // afterwards
  const char* message;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << "level index " << c.level; }

class Completion : public PlayTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, StoresNextLevelAndShowsPanelOnTime) {
  const CompletionCase c = GetParam();
  Build("56,781", c.level);
  ASSERT_NE(GameFace::Inst, nullptr);
  GameFace* face = GameFace::Inst;
  Trace(gs->targets[TargetIndex("56")].sLst);
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL), c.level);  // not yet
  Trace(gs->targets[TargetIndex("781")].sLst);
  // The release frame.
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL), c.stored);
  EXPECT_TRUE(gs->IsAllFound());
  EXPECT_FALSE(gs->touchAllowed);
  EXPECT_EQ(gs->lineGroupIndex, 2);
  EXPECT_EQ(face->txtSlide->text, "");
  EXPECT_TRUE(face->txtDetail->object()->activeInHierarchy());
  EXPECT_FALSE(face->canvasSS->activeInHierarchy());
  // 2.0 s is 120 frames after the release frame.
  tw->Frames(119);
  EXPECT_FALSE(face->canvasSS->activeInHierarchy());
  tw->Frames(1);
  EXPECT_TRUE(face->canvasSS->activeInHierarchy());
  EXPECT_EQ(face->txtContent->text, c.message);
  // The board takes no more input.
  tw->Frames(60);
  EXPECT_FALSE(gs->touchAllowed);
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, Completion,
                         ::testing::Values(CompletionCase{0, 1, "You have completed the LEVEL 1/1001"},
                                           CompletionCase{4, 5, "You have completed the LEVEL 5/1001"},
                                           CompletionCase{999, 1000, "You have completed the LEVEL 1000/1001"},
                                           CompletionCase{1000, 1000, "You have completed the LEVEL 1001/1001"}));

TEST_F(PlayTest, LastLevelWritesNothing) {
  Build("56", 1000);
  const auto before = tw->store.values();
  Trace(gs->targets[0].sLst);
  ASSERT_TRUE(gs->IsAllFound());
  EXPECT_EQ(tw->store.values(), before);
}

TEST_F(PlayTest, AdsAskedForThirtyEightFramesAfterRelease) {
  Build("56");
  Trace(gs->targets[0].sLst);
  // Completion leaves two timed steps on the board: the panel at 2.0 s,
  // which starts the ads step due 0.3 s later.
  tw->Frames(120);
  const std::size_t withAds = W().pendingSequences();
  tw->Frames(17);
  EXPECT_EQ(W().pendingSequences(), withAds);
  tw->Frames(1);
  EXPECT_EQ(W().pendingSequences(), withAds - 1);
}

TEST_F(PlayTest, PlacedTargetsAloneCompleteTheLevel) {
  // Seven runs of sixteen different digits need 112 cells, and runs of
  // different digits cannot share one: some target is never placed.
  std::string line;
  for (char d = '0'; d < '7'; ++d) line += std::string(line.empty() ? "" : ",") + std::string(16, d);
  Build(line);
  ASSERT_LT(gs->targets.size(), 7u);
  ASSERT_FALSE(gs->targets.empty());
  ASSERT_EQ(gs->targetLabels.size(), 7u);
  for (const TargetEntry& t : gs->targets) {
    EXPECT_FALSE(gs->IsAllFound());
    Trace(t.sLst);
  }
  EXPECT_TRUE(gs->IsAllFound());
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL), 1);
  for (std::size_t k = 0; k < gs->targetLabels.size(); ++k) {
    bool placed = false;
    for (const TargetEntry& t : gs->targets) placed = placed || t.str == LabelText(k)->text;
    EXPECT_EQ(gs->targetLabels[k].bDone, placed) << LabelText(k)->text;
  }
}

TEST_F(PlayTest, IsAllFoundOnEmptyList) {
  Build("56");
  gs->targets.clear();
  EXPECT_TRUE(gs->IsAllFound());
}

TEST_F(PlayTest, CheckStrComparesWholeStrings) {
  Build("12345,678");
  for (const char* s : {"1234", "123456", "", "67", "6788", "876"}) {
    gs->touchAllowed.Hold(GateHolder::kCheck);  // as the release does
    gs->CheckStr(s);
    EXPECT_EQ(gs->lineGroupIndex, 0) << s;
  }
}

TEST_F(PlayTest, RewardAddsCoinsClosesPanelAndOpensGate) {
  Build("12345,678");
  ASSERT_NE(GameFace::Inst, nullptr);
  tw->store.SetInt(Common::KEY_TOTAL_COIN, 120);
  GameFace::Inst->canvasHint->SetActive(true);
  gs->touchAllowed.Hold(GateHolder::kHintPanel);
  gs->RewardSuccess();
  EXPECT_EQ(tw->store.GetInt(Common::KEY_TOTAL_COIN), 120 + Common::COIN_REWARD);
  EXPECT_TRUE(gs->touchAllowed);
  EXPECT_FALSE(GameFace::Inst->canvasHint->activeSelf());
  // Completing a level grants nothing.
  Trace(gs->targets[TargetIndex("678")].sLst);
  Trace(gs->targets[TargetIndex("12345")].sLst);
  ASSERT_TRUE(gs->IsAllFound());
  EXPECT_EQ(tw->store.GetInt(Common::KEY_TOTAL_COIN), 120 + Common::COIN_REWARD);
}

TEST_F(PlayTest, RewardAtTheTopOfTheRangeDoesNotWrap) {
  Build("12345,678");
  tw->store.SetInt(Common::KEY_TOTAL_COIN, INT_MAX - 10);
  gs->RewardSuccess();
  EXPECT_EQ(tw->store.GetInt(Common::KEY_TOTAL_COIN), INT_MAX);
}

}  // namespace

// A completed level holds the gate shut: neither a miss's pending clear step
// (a release before the build of a level with nothing to find) nor a late
// reward report may open it under the panel that says the level cannot be
// played.
TEST_F(PlayTest, NothingReopensTheGateOfACompletedLevel) {
  MakeWorld("abc,,", 3);  // no usable entry: the level is over at its build
  tw->LoadGame();
  tw->Frames(6);
  tw->Down(540, 1000);  // nothing here yet: a release with nothing traced
  tw->Up();
  tw->Frames(14);  // the build runs, then the miss's clear step would act
  gs = GameScene::Inst;
  ASSERT_NE(gs, nullptr);
  ASSERT_TRUE(gs->built);
  EXPECT_TRUE(gs->targets.empty());
  EXPECT_FALSE(gs->touchAllowed);
  gs->RewardSuccess();
  EXPECT_FALSE(gs->touchAllowed);
  tw->Frames(120);
  ASSERT_NE(GameFace::Inst, nullptr);
  EXPECT_TRUE(tw->world->Find("canvasError")->activeSelf());
  EXPECT_FALSE(GameFace::Inst->canvasSS->activeSelf());
  EXPECT_FALSE(gs->touchAllowed);
  EXPECT_EQ(tw->store.GetInt(CommonRQ::KEY_CURR_LEVEL), 4);
}
