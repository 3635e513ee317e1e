// A kept board read back from the store is put on screen only when it fits
// its level and holds together; each way it can be wrong is named, and every
// limit takes its edge case.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/kept_board.h"

namespace {

// A 3x4 grid holding "123" along the top row and "456" along the second;
// "123" is found, traced on its own placed cells.
//   1 2 3 0
//   4 5 6 0
//   7 8 9 1
const std::vector<std::string> kStrs = {"123", "456"};

// Builds the board that every case starts from; it must pass the check unedited, or the failing
// cases would prove nothing. One target is found and one is still open, because a board with
// nothing left to find is refused.
KeptBoard GoodBoard() {
  KeptBoard kb;
  kb.level = 4;
  kb.listHash = KeptBoard::HashList(kStrs);
  kb.rows = 3;
  kb.cols = 4;
  // Digits run row by row, so cell (i, j) is character i * 4 + j: cell (1, 2) is character 6, the
  // '6' that ends "456".
  kb.digits = "123045607891";
  kb.targets = {{"123", true, {{0, 0}, {0, 1}, {0, 2}}}, {"456", false, {{1, 0}, {1, 1}, {1, 2}}}};
  // A trail names its target by index and lists the cells that were traced, which need not be the
  // cells where the target was placed.
  kb.trails = {{0, {{0, 0}, {0, 1}, {0, 2}}}};
  kb.labels = {{true, {1, 2, 3, 4}}, {false, {5, 6, 7, 8}}};
  kb.colors = {{{0, 0}, {9, 9, 9, 255}}};
  // Group 0, index 1, the two end cells, the colour, then drawing order 3. Index 1 is the last one
  // that fits a pool of two.
  kb.segments = {{0, 1, {0, 0}, {0, 1}, {9, 9, 9, 255}, 3}};
  kb.testIndex = 1;
  return kb;
}

// Describes the level that the good board belongs to; size, list hash and label count have to
// agree with GoodBoard, so change the two together.
KeptBoard::Level GoodLevel() {
  KeptBoard::Level lv;
  lv.level = 4;
  lv.listHash = KeptBoard::HashList(kStrs);
  lv.rows = 3;
  lv.cols = 4;
  // Only a pointer is stored, so the list must outlive the level; kStrs lasts for the whole
  // program.
  lv.targetStrs = &kStrs;
  lv.labels = 2;
  // Two line groups with two segments each: groups 0 and 1, indices 0 and 1. The group count also
  // limits how many trails a board may hold.
  lv.groupSizes = {2, 2};
  lv.maxPathLen = 16;
  return lv;
}

// One way to alter the good pair and the answer expected. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct CheckCase {
  std::string name;
  std::function<void(KeptBoard&, KeptBoard::Level&)> edit;
  std::string why;  // "" when the board is good; else how the answer starts
};
// GoogleTest finds this by argument lookup and prints the case name in place of raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class KeptBoardCheck : public ::testing::TestWithParam<CheckCase> {};

// Builds a fresh board and level for each case, so no edit leaks into the next one.
TEST_P(KeptBoardCheck, NamesWhatIsWrong) {
  KeptBoard kb = GoodBoard();
  KeptBoard::Level lv = GoodLevel();
  GetParam().edit(kb, lv);
  const std::string why = kb.Check(lv);
  // The good case needs its own branch: every string starts with "", so the prefix test below
  // would accept any complaint.
  if (GetParam().why.empty()) {
    EXPECT_EQ(why, "");
  } else {
    // rfind from position 0 matches only at the start, so the answer may go on with details after
    // the expected words.
    EXPECT_EQ(why.rfind(GetParam().why, 0), 0u) << "got \"" << why << "\"";
  }
}

using KB = KeptBoard;
using LV = KeptBoard::Level;

// The expected words also pin the order of the checks where an edit breaks two rules. Swapping the
// targets leaves the trail on one not found, yet the target list must be blamed first; clearing
// the line groups also strands the segment, yet the trail count is named. An empty trail gets the
// same answer as one that is too long. With two targets the test index may be 0, 1 or 2, one past
// the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptBoardCheck,
    ::testing::Values(
        CheckCase{"Good", [](KB&, LV&) {}, ""},
        CheckCase{"AFoundTrailTracedOnOtherCellsThatSpellIt",
                  // The bottom row spells it too and the trail is there.
                  [](KB& b, LV&) {
                    // The bottom row becomes 1 2 3 1 while the top row keeps its 123, so both the
                    // placed cells and the traced cells spell the target.
                    b.digits = "123045601231";
                    b.trails[0].cells = {{2, 0}, {2, 1}, {2, 2}};
                  },
                  ""},
        CheckCase{"ADiagonalTrail",
                  [](KB& b, LV&) {
                    // Now (2, 1) is 1, (2, 2) is 2 and (1, 3) is 3; the last step goes up and
                    // right, so diagonal cells count as neighbours.
                    b.digits = "123045637121";
                    b.trails[0].cells = {{2, 1}, {2, 2}, {1, 3}};
                  },
                  ""},
        CheckCase{"WrongDigitsUnderAFoundTrail", [](KB& b, LV&) { b.trails[0].cells = {{2, 0}, {2, 1}, {2, 2}}; },
                  "wrong digits under a found trail"},
        CheckCase{"WrongDigitsUnderAPlacedTarget", [](KB& b, LV&) { b.digits[4] = '7'; },
                  "wrong digits under a placed target"},
        CheckCase{"AFoundTrailOffTheBottom",
                  [](KB& b, LV&) {
                    // The first two cells spell "12" and each step is a neighbour. The third would
                    // be character 3 * 4 + 1 = 13 of only 12, so the bounds have to be tested
                    // before the digit is read.
                    b.digits = "123045601291";
                    b.trails[0].cells = {{2, 0}, {2, 1}, {3, 1}};
                  },
                  "a found trail: a cell off the grid"},
        CheckCase{"AFoundTrailOffTheRight",
                  // 1.4 would read as 2.0 in the digits, which holds the 2.
                  [](KB& b, LV&) {
                    // With the column unchecked this trail would spell 1, 2, 3 in neighbouring
                    // steps and stay inside the string, so only the right-hand bound can catch it.
                    b.digits = "123145632891";
                    b.trails[0].cells = {{0, 3}, {1, 4}, {1, 3}};
                  },
                  "a found trail: a cell off the grid"},
        CheckCase{"AFoundTrailOffTheTop", [](KB& b, LV&) { b.trails[0].cells = {{-1, 0}, {0, 1}, {0, 2}}; },
                  "a found trail: a cell off the grid"},
        CheckCase{"AFoundTrailOffTheLeft", [](KB& b, LV&) { b.trails[0].cells = {{0, -1}, {0, 1}, {0, 2}}; },
                  "a found trail: a cell off the grid"},
        CheckCase{"AFoundTrailThatJumps",
                  [](KB& b, LV&) {
                    // A second 3 at (0, 3) makes the digits right, which leaves the jump from
                    // column 1 to column 3 as the only thing wrong.
                    b.digits = "123345607891";
                    b.trails[0].cells = {{0, 0}, {0, 1}, {0, 3}};
                  },
                  "a found trail: not a chain of neighbours"},
        CheckCase{"AFoundTrailThatStaysOnACell",
                  [](KB& b, LV&) { b.trails[0].cells = {{0, 0}, {0, 0}, {0, 1}}; },
                  "a found trail: "},
        CheckCase{"ATargetCellOffTheGrid", [](KB& b, LV&) { b.targets[1].cells = {{1, 2}, {1, 3}, {1, 4}}; },
                  "a target's cells: a cell off the grid"},
        CheckCase{"ATargetThatJumps", [](KB& b, LV&) { b.targets[1].cells = {{1, 0}, {1, 2}, {1, 1}}; },
                  "a target's cells: not a chain of neighbours"},
        CheckCase{"ATargetWithACellTooFew", [](KB& b, LV&) { b.targets[1].cells.pop_back(); },
                  "a target's cells do not match its digits"},
        CheckCase{"TargetsOutOfTheLevelsOrder", [](KB& b, LV&) { std::swap(b.targets[0], b.targets[1]); },
                  "a target the level does not have"},
        CheckCase{"ATargetPlacedTwice",
                  [](KB& b, LV&) {
                    b.targets[1] = b.targets[0];
                    // The copy is marked not found so that it does not also count as a second
                    // found target; what remains wrong is that the second place should hold "456".
                    b.targets[1].found = false;
                  },
                  "a target the level does not have"},
        CheckCase{"NoTargets",
                  [](KB& b, LV&) {
                    b.targets.clear();
                    // The trail goes too, as it would otherwise point at a target that is no
                    // longer there.
                    b.trails.clear();
                  },
                  "no targets"},
        CheckCase{"TheLevelsTargetsChanged", [](KB& b, LV&) { b.listHash ^= 1; }, "the level's targets have changed"},
        CheckCase{"AnotherGridHeight", [](KB& b, LV&) { b.rows = 4; }, "a grid of another size"},
        CheckCase{"AnotherGridWidth", [](KB& b, LV&) { b.cols = 3; }, "a grid of another size"},
        CheckCase{"ADigitMissing", [](KB& b, LV&) { b.digits.pop_back(); }, "digits missing"},
        CheckCase{"ALetterInTheGrid", [](KB& b, LV&) { b.digits[11] = 'a'; }, "a cell without a digit"},
        CheckCase{"ATrailOfNoTarget", [](KB& b, LV&) { b.trails[0].target = 2; }, "a trail of no target"},
        CheckCase{"ATrailOfANegativeTarget", [](KB& b, LV&) { b.trails[0].target = -1; }, "a trail of no target"},
        CheckCase{"ATrailOfATargetNotFound", [](KB& b, LV&) { b.trails[0].target = 1; },
                  "a trail of a target not found"},
        CheckCase{"ATargetFoundTwice",
                  [](KB& b, LV&) {
                    b.trails.push_back(b.trails[0]);
                    // Marking the other target found makes two found targets and two trails.
                    // Comparing the counts alone would pass, so the repeat has to be noticed per
                    // target.
                    b.targets[1].found = true;
                  },
                  "a target found twice"},
        CheckCase{"AFoundTargetWithoutItsTrail", [](KB& b, LV&) { b.trails.clear(); },
                  "a found target without its trail"},
        CheckCase{"EveryTargetFound",
                  [](KB& b, LV&) {
                    b.targets[1].found = true;
                    // The second trail is valid and fits the two line groups, so the board is
                    // consistent and is refused only because it is finished.
                    b.trails.push_back({1, {{1, 0}, {1, 1}, {1, 2}}});
                  },
                  "every target is found"},
        CheckCase{"ATrailAsLongAsTheLimit", [](KB&, LV& l) { l.maxPathLen = 3; }, ""},
        CheckCase{"ATrailOverTheLimit", [](KB&, LV& l) { l.maxPathLen = 2; }, "a trail too long"},
        CheckCase{"AnEmptyTrail", [](KB& b, LV&) { b.trails[0].cells.clear(); }, "a trail too long"},
        CheckCase{"MoreTrailsThanLineGroups", [](KB&, LV& l) { l.groupSizes.clear(); },
                  "more trails than line groups"},
        CheckCase{"ALabelMissing", [](KB& b, LV&) { b.labels.pop_back(); }, "labels missing"},
        CheckCase{"ALabelTooMany", [](KB& b, LV&) { b.labels.push_back({}); }, "labels missing"},
        CheckCase{"AColouredCellOffTheGrid", [](KB& b, LV&) { b.colors[0].cell = {3, 0}; },
                  "a coloured cell off the grid"},
        CheckCase{"AColouredCellOffTheRight", [](KB& b, LV&) { b.colors[0].cell = {0, 4}; },
                  "a coloured cell off the grid"},
        CheckCase{"TheLastSegmentOfAPool", [](KB& b, LV&) { b.segments[0].group = 1; }, ""},
        CheckCase{"ASegmentPastItsPool", [](KB& b, LV&) { b.segments[0].index = 2; }, "a segment outside the pools"},
        CheckCase{"ASegmentOfNoPool", [](KB& b, LV&) { b.segments[0].group = 2; }, "a segment outside the pools"},
        CheckCase{"ASegmentOfANegativePool", [](KB& b, LV&) { b.segments[0].group = -1; },
                  "a segment outside the pools"},
        CheckCase{"ASegmentOffTheGrid", [](KB& b, LV&) { b.segments[0].to = {0, 4}; }, "a segment off the grid"},
        CheckCase{"ASegmentAcrossTheGrid", [](KB& b, LV&) { b.segments[0].to = {2, 2}; },
                  "a segment between cells that are not neighbours"},
        CheckCase{"ASegmentOnOneCell", [](KB& b, LV&) { b.segments[0].to = b.segments[0].from; },
                  "a segment between cells that are not neighbours"},
        CheckCase{"ASegmentsOrderAtItsEdges",
                  [](KB& b, LV&) {
                    // Both limits, -1000 and 1000, are allowed, while 1001 is refused in the next
                    // case. The copy keeps the same group and index, which the check accepts.
                    b.segments.push_back(b.segments[0]);
                    b.segments[0].order = -1000;
                    b.segments[1].order = 1000;
                  },
                  ""},
        CheckCase{"ASegmentsOrderOutOfRange", [](KB& b, LV&) { b.segments[0].order = 1001; },
                  "a segment's drawing order"},
        CheckCase{"TheTestIndexPastTheLastTarget", [](KB& b, LV&) { b.testIndex = 2; }, ""},
        CheckCase{"TheTestIndexTooFar", [](KB& b, LV&) { b.testIndex = 3; }, "the test index"},
        CheckCase{"ANegativeTestIndex", [](KB& b, LV&) { b.testIndex = -1; }, "the test index"}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return i.param.name; });

// Every field written is read back as it was.
TEST(KeptBoardText, ReadsBackWhatItWrote) {
  KeptBoard kb = GoodBoard();
  kb.lettersCleared = true;
  // The bytes differ from each other and lie on both sides of 0x7f, so a swapped channel or a sign
  // error would show.
  kb.labels[1].color = {0xfe, 0x01, 0x80, 0x7f};
  // A negative order and a diagonal step, in a slot that exists in GoodLevel, so the board must
  // still pass the check at the end.
  kb.segments.push_back({1, 0, {2, 3}, {1, 2}, {1, 2, 3, 4}, -7});
  KeptBoard back;
  std::string why;
  ASSERT_TRUE(KeptBoard::FromText(kb.ToText(), back, why)) << why;
  // Equal texts cover whatever ToText writes, but a field it left out would go unnoticed, hence
  // the separate comparisons that follow.
  EXPECT_EQ(back.ToText(), kb.ToText());
  EXPECT_EQ(back.level, 4);
  EXPECT_EQ(back.listHash, kb.listHash);
  EXPECT_TRUE(back.lettersCleared);
  ASSERT_EQ(back.targets.size(), 2u);
  EXPECT_TRUE(back.targets[0].found);
  EXPECT_FALSE(back.targets[1].found);
  EXPECT_TRUE(back.targets[1].cells[2] == Coord(1, 2));
  ASSERT_EQ(back.trails.size(), 1u);
  EXPECT_EQ(back.trails[0].target, 0);
  EXPECT_TRUE(back.labels[1].color == (eng::Color{0xfe, 0x01, 0x80, 0x7f}));
  ASSERT_EQ(back.segments.size(), 2u);
  EXPECT_EQ(back.segments[1].group, 1);
  EXPECT_TRUE(back.segments[1].from == Coord(2, 3));
  EXPECT_EQ(back.segments[1].order, -7);
  EXPECT_EQ(back.testIndex, 1);
  // What was read back must also be fit to show, not merely equal.
  EXPECT_EQ(back.Check(GoodLevel()), "");
}

// The size bound: a text of exactly the limit reads, one byte more does not.
TEST(KeptBoardText, TheSizeLimitIsInclusive) {
  const std::string text = GoodBoard().ToText();
  const std::size_t at = text.find(" Z=");
  // Without the marker, substr would be given npos and throw, so the test stops here instead.
  ASSERT_NE(at, std::string::npos);
  const auto padded = [&](std::size_t size) {
    // Inserts as many sevens before the marker as are needed to reach the size exactly. The size
    // must not be below the text's own length, or the unsigned subtraction wraps round.
    return text.substr(0, at) + std::string(size - text.size(), '7') + text.substr(at);
  };
  KeptBoard kb;
  std::string why;
  // Passing at the limit also shows that the padding itself can be read, so the failure one byte
  // later is due to size alone.
  EXPECT_TRUE(KeptBoard::FromText(padded(KeptBoard::kMaxText), kb, why)) << why;
  EXPECT_FALSE(KeptBoard::FromText(padded(KeptBoard::kMaxText + 1), kb, why));
  // The reason is checked too, so that a refusal on other grounds does not pass for the size
  // limit.
  EXPECT_EQ(why.rfind("larger than", 0), 0u) << why;
}

}  // namespace
