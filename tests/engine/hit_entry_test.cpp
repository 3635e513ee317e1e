// Where a moving pointer enters a hit area: the whole rectangle, or only the
// circle or diamond around its centre.
#include "engine/hit_entry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// A 100 x 100 area with the given entry shape.
void Shape(eng::HitArea& h, eng::EntryShape shape, float size) {
  // The extent is not set here: it stays whatever HitArea starts with, and the table's numbers
  // count on edges 50 from the centre at the origin.
  h.entry = shape;
  h.entrySize = size;
}

// One straight move from a to b. t is the fraction of the move done at entry: from x = -150 to
// 150, the left edge at -50 is met after 100 of 300 units, so t = 1/3. A move that starts inside
// enters at 0.
struct EntryCase {
  const char* what;
  eng::EntryShape shape;
  // The radius for a circle, and for a diamond the distance from the centre to each point, so a
  // diamond of 50 holds the points with |x| + |y| up to 50. The whole-area cases pass 0.
  float size;
  eng::Vec2 a;
  eng::Vec2 b;
  bool enters;
  float t;  // where, when it does
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. A failure then shows the case's words.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

// A test name from the case's words.
std::string NameOf(const char* what) {
  // GoogleTest wants unique parameter names made of letters, digits and underscores. Each run of
  // other characters becomes one underscore, and none is left at either end: "whole: across from
  // the left" gives whole_across_from_the_left. Two cases whose words differ only in punctuation
  // would clash.
  std::string out;
  for (const char* p = what; *p; ++p) {
    // The cast matters because isalnum is undefined for a negative char other than EOF.
    const bool word = std::isalnum(static_cast<unsigned char>(*p)) != 0;
    if (word)
      out += *p;
    else if (!out.empty() && out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

class FirstEntryTable : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FirstEntryTable, EntersWhereTheShapeIsFirstReached) {
  const EntryCase& c = GetParam();
  eng::HitArea h;
  Shape(h, c.shape, c.size);
  // No expected t is negative, so an entry reported without setting t fails the check below.
  float t = -1.0f;
  ASSERT_EQ(eng::FirstEntry(h, c.a, c.b, t), c.enters) << c.what;
  // On a miss t is not compared, so the 0 in those rows is only a filler.
  if (c.enters) {
    EXPECT_NEAR(t, c.t, 1e-4f) << c.what;
  }
}

using S = eng::EntryShape;
// The circle's fractions come from its equation: on the row y = 30 a radius of 40 is met at x =
// -sqrt(1600 - 900) = -26.4575, and (100 - 26.4575) / 200 = 0.367712. Rows where a equals b are
// moves of no length, which must still be answered by whether the point is inside.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstEntryTable,
    ::testing::Values(
        EntryCase{"whole: across from the left", S::Whole, 0, {-150, 0}, {150, 0}, true, 1.0f / 3.0f},
        EntryCase{"whole: starting inside", S::Whole, 0, {10, 10}, {200, 10}, true, 0.0f},
        EntryCase{"whole: passing above", S::Whole, 0, {-150, 60}, {150, 60}, false, 0},
        EntryCase{"whole: a point inside", S::Whole, 0, {49, -49}, {49, -49}, true, 0.0f},
        EntryCase{"diamond: along the row to its point", S::Diamond, 50, {-150, 0}, {150, 0}, true, 1.0f / 3.0f},
        EntryCase{"diamond: across a corner of the cell", S::Diamond, 50, {-80, 0}, {0, -80}, false, 0},
        EntryCase{"diamond: a diagonal beside the centre", S::Diamond, 50, {-60, -40}, {40, 60}, true, 0.25f},
        EntryCase{"diamond: a point in the cell's corner", S::Diamond, 50, {40, 40}, {40, 40}, false, 0},
        EntryCase{"diamond: stopping short", S::Diamond, 50, {-150, 0}, {-60, 0}, false, 0},
        EntryCase{"circle: along the row", S::Circle, 40, {-100, 0}, {100, 0}, true, 0.3f},
        EntryCase{"circle: passing beside it", S::Circle, 40, {-100, 41}, {100, 41}, false, 0},
        EntryCase{"circle: leaving from inside", S::Circle, 40, {0, 0}, {100, 0}, true, 0.0f},
        EntryCase{"circle wider than the cell stays in the cell", S::Circle, 80, {-200, 55}, {200, 55}, false, 0},
        // Off the axes a circle is neither the diamond inside it nor the
        // square around it.
        EntryCase{"circle: a point off the axes inside", S::Circle, 40, {25, 25}, {25, 25}, true, 0.0f},
        EntryCase{"circle: another point off the axes inside", S::Circle, 40, {-30, -20}, {-30, -20}, true, 0.0f},
        EntryCase{"circle: a point off the axes outside", S::Circle, 40, {30, 30}, {30, 30}, false, 0},
        EntryCase{"circle: along the diagonal", S::Circle, 40, {-100, -100}, {100, 100}, true, 0.358579f},
        EntryCase{"circle: along a row off the axis", S::Circle, 40, {-100, 30}, {100, 30}, true, 0.367712f},
        EntryCase{"circle: down a column off the axis", S::Circle, 40, {-35, 100}, {-35, -100}, true, 0.403175f},
        EntryCase{"circle: a diagonal passing beside it", S::Circle, 40, {-100, -40}, {40, 100}, false, 0}),
    [](const auto& info) { return NameOf(info.param.what); });

// The entry shape must not narrow a press: (49, 49) has |x| + |y| = 98, far outside the diamond of
// 50, yet lies within the rectangle, while (51, 0) is past its edge.
TEST(HitArea, PressTestUsesTheWholeArea) {
  eng::HitArea h;
  Shape(h, S::Diamond, 50);
  EXPECT_TRUE(eng::InsideHitArea(h, {49, 49}));  // a press in the corner counts
  EXPECT_FALSE(eng::InsideHitArea(h, {51, 0}));
}

}  // namespace
