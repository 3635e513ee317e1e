// The small path rules on their own: neighbours, lookup and cell names.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "board/game_scene.h"

namespace {

struct AdjCase {
  int i1, j1, i2, j2;
  bool adjacent;
};

void PrintTo(const AdjCase& c, std::ostream* os) {
  *os << "(" << c.i1 << "," << c.j1 << ") and (" << c.i2 << "," << c.j2 << ")";
}

class AdjacentTest : public ::testing::TestWithParam<AdjCase> {};

TEST_P(AdjacentTest, EightNeighboursOnly) {
  const AdjCase c = GetParam();
  EXPECT_EQ(GameScene::IsAdjacentCoord(c.i1, c.j1, c.i2, c.j2), c.adjacent)
      << "(" << c.i1 << "," << c.j1 << ") vs (" << c.i2 << "," << c.j2 << ")";
  // The relation is symmetric.
  EXPECT_EQ(GameScene::IsAdjacentCoord(c.i2, c.j2, c.i1, c.j1), c.adjacent);
}

INSTANTIATE_TEST_SUITE_P(Table, AdjacentTest,
                         ::testing::Values(
                             // the four orthogonal and four diagonal neighbours
                             AdjCase{5, 5, 4, 5, true}, AdjCase{5, 5, 6, 5, true}, AdjCase{5, 5, 5, 4, true},
                             AdjCase{5, 5, 5, 6, true}, AdjCase{5, 5, 4, 4, true}, AdjCase{5, 5, 4, 6, true},
                             AdjCase{5, 5, 6, 4, true}, AdjCase{5, 5, 6, 6, true},
                             // a cell is not its own neighbour
                             AdjCase{5, 5, 5, 5, false},
                             // two away in a row, a column or a diagonal
                             AdjCase{5, 5, 3, 5, false}, AdjCase{5, 5, 5, 7, false}, AdjCase{5, 5, 7, 7, false},
                             // knight moves
                             AdjCase{5, 5, 6, 7, false}, AdjCase{5, 5, 3, 4, false},
                             // far apart, and at the ends of the int range
                             AdjCase{0, 0, 10, 9, false}, AdjCase{INT_MIN, 0, INT_MAX, 0, false},
                             AdjCase{0, INT_MIN, 1, INT_MAX, false},
                             AdjCase{INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX, true}));

TEST(CoordIndex, FirstMatchOrMinusOne) {
  const std::vector<Coord> empty;
  EXPECT_EQ(GameScene::GetCoordIndex(empty, 0, 0), -1);
  const std::vector<Coord> list{{1, 2}, {2, 3}, {3, 3}, {2, 3}};
  EXPECT_EQ(GameScene::GetCoordIndex(list, 1, 2), 0);
  EXPECT_EQ(GameScene::GetCoordIndex(list, 2, 3), 1);  // first of two
  EXPECT_EQ(GameScene::GetCoordIndex(list, 3, 3), 2);
  // Both fields must agree.
  EXPECT_EQ(GameScene::GetCoordIndex(list, 3, 2), -1);
  EXPECT_EQ(GameScene::GetCoordIndex(list, 2, 2), -1);
}

struct NameCase {
  const char* name;
  bool ok;
  int i, j;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class CellNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CellNameTest, ExactlyThreeFieldsWithDecimalIndices) {
  const NameCase c = GetParam();
  int i = -99;
  int j = -99;
  EXPECT_EQ(GameScene::ParseCellName(c.name, i, j), c.ok) << '"' << c.name << '"';
  if (c.ok) {
    EXPECT_EQ(i, c.i);
    EXPECT_EQ(j, c.j);
  } else {
    // A rejected name leaves the outputs alone.
    EXPECT_EQ(i, -99);
    EXPECT_EQ(j, -99);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellNameTest,
    ::testing::Values(NameCase{"7_3_4", true, 3, 4}, NameCase{"0_0_0", true, 0, 0}, NameCase{"9_10_9", true, 10, 9},
                      // the digit field is not read
                      NameCase{"_3_4", true, 3, 4}, NameCase{"x_1_2", true, 1, 2}, NameCase{"7_-1_4", true, -1, 4},
                      // not three fields
                      NameCase{"", false, 0, 0}, NameCase{"7", false, 0, 0}, NameCase{"7_3", false, 0, 0},
                      NameCase{"7_3_4_5", false, 0, 0}, NameCase{"7_3_4_", false, 0, 0}, NameCase{"__", false, 0, 0},
                      NameCase{"___", false, 0, 0},
                      // fields that are not whole decimal numbers
                      NameCase{"7_3_", false, 0, 0}, NameCase{"7__4", false, 0, 0}, NameCase{"7_a_4", false, 0, 0},
                      NameCase{"7_3_4x", false, 0, 0}, NameCase{"7_ 3_4", false, 0, 0}, NameCase{"7_+3_4", false, 0, 0},
                      NameCase{"7_3.0_4", false, 0, 0}, NameCase{"7_99999999999_4", false, 0, 0}));

}  // namespace
