// Target placement: the walk, its checks, and what every placed level obeys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "tests/board/board_fixture.h"

namespace {

using boardtest::Board;
using boardtest::Count;
using boardtest::Options;

// ---- what every placed level obeys ----

// Checks every placed path of the board; returns the first fault or "".
std::string PathFaults(const GameScene& gs) {
  std::set<std::pair<int, int>> used;  // cells of the targets before the current one
  for (std::size_t t = 0; t < gs.targets.size(); ++t) {
    const TargetEntry& e = gs.targets[t];
    const std::string where = "target " + std::to_string(t) + " (" + e.str + "): ";
    // Must come first: the loop below indexes `e.str` by the position in `sLst`, which is in range
    // only when both have the same length.
    if (e.sLst.size() != e.str.size()) return where + "path length differs";
    if (e.found) return where + "placed as found";
    // `own` catches a path crossing itself, while `used` holds the cells of earlier targets, which
    // may be shared. They are merged only after the target has passed, or each cell would count as
    // already used.
    std::set<std::pair<int, int>> own;
    bool anyNew = false;
    for (std::size_t k = 0; k < e.sLst.size(); ++k) {
      const Coord& c = e.sLst[k];
      if (c.i < 0 || c.i >= gs.rowCount || c.j < 0 || c.j >= gs.colCount) return where + "cell off the grid";
      if (!own.insert({c.i, c.j}).second) return where + "cell used twice";
      // Compares with the letter on the board now, so a later target or a filler digit that
      // overwrote this path shows up here too.
      if (gs.cellInfos(c.i, c.j)->letter != std::string(1, e.str[k])) return where + "does not spell the target";
      // One cell outside `used` is enough. With 1111 placed first, a following 111 may share two
      // of its cells but not all three.
      if (!used.count({c.i, c.j})) anyNew = true;
      if (k > 0) {
        const Coord& p = e.sLst[k - 1];
        // Diagonal steps are allowed. Staying on the same cell would pass this test, but the
        // insert into `own` has already refused it.
        if (std::abs(p.i - c.i) > 1 || std::abs(p.j - c.j) > 1) return where + "cells not neighbours";
      }
    }
    if (!anyNew) return where + "no new cell";
    used.insert(own.begin(), own.end());
  }
  return "";
}

struct Pack {
  const char* name;
  const char* line;
};

// The lists strain different things: repeated digits that invite sharing, 58 digits on 110 cells
// in "long", seventeen targets in "many", and targets that read the same both ways.
const Pack kPacks[] = {
    {"short", "123,456,789,101"},
    {"sharing", "1111,1111,111,11111,1212,2121"},
    {"long", "1234567890123456,6543210987654321,1122334455667788,9876543210"},
    {"many", "12,34,56,78,90,123,456,789,1234,5678,9012,345,678,901,2345,6789,111"},
    {"palindromes", "12321,45654,78987,1221,3443"},
};

TEST(PlacementInvariants, HoldOverManySeedsOnHandMadeLists) {
  for (const Pack& p : kPacks) {
    boardtest::LevelPack pack;
    pack.Write(0, std::string(p.line) + "\n");
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Options o;
      o.seed = seed;
      o.assetsRoot = pack.Root();
      Board b(o);
      b.Build();
      const GameScene& gs = *b.gs;
      // `PathFaults` finds nothing wrong with a board that has no targets, so this has to be
      // checked before it.
      ASSERT_FALSE(gs.targets.empty()) << p.name;
      ASSERT_EQ(PathFaults(gs), "") << p.name << " seed " << seed;
      // Filler digits only where no path runs, and every cell ends with one.
      for (int i = 0; i < gs.rowCount; ++i)
        for (int j = 0; j < gs.colCount; ++j) {
          const std::string& l = gs.cellInfos(i, j)->letter;
          // The size is checked before `l[0]` is read, so a cell left empty fails here.
          ASSERT_EQ(l.size(), 1u);
          ASSERT_TRUE(l[0] >= '0' && l[0] <= '9');
        }
    }
  }
}

TEST(PlacementInvariants, HoldOnTheShippedLevels) {
  for (int level = 0; level < 10; ++level)
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      Options o;
      // The level is always below 7919, so no two pairs of level and seed give the same number:
      // they run from 7919 for level 0, seed 1 to 316769 for level 9, seed 40.
      o.seed = seed * 7919 + static_cast<std::uint64_t>(level);
      Board b(o);
      b.SetLevel(level);
      b.Build();
      ASSERT_EQ(b.gs->targets.size(), b.gs->targetLabels.size()) << "level " << level;
      ASSERT_EQ(PathFaults(*b.gs), "") << "level " << level << " seed " << seed;
      // Exactly one success line, however many passes the build needed before it.
      ASSERT_EQ(Count(b.Log(), "INFO: Rnd succeeded."), 1);
    }
}

TEST(PlacementInvariants, FillerNeverOverwritesAPath) {
  // Paths hold their digits through the filler step: compare the letters
  // right after placement with the finished board.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Options o;
    o.seed = seed;
    Board b(o);
    b.SetLevel(9);
    b.Build();
    std::set<std::pair<int, int>> onPath;
    for (const TargetEntry& e : b.gs->targets)
      for (const Coord& c : e.sLst) onPath.insert({c.i, c.j});
    EXPECT_EQ(PathFaults(*b.gs), "");
    // The cell objects show the letters and are named after them.
    for (int i = 0; i < b.gs->rowCount; ++i)
      for (int j = 0; j < b.gs->colCount; ++j) {
        const BoardCell& cell = b.gs->cellObjs(i, j);
        // Compares addresses, not contents: the cell object must point at the very info the grid
        // owns, so that a change of letter is seen through both.
        ASSERT_EQ(cell.cellInfo, b.gs->cellInfos(i, j).get());
        EXPECT_EQ(FirstTextChild(cell.inst)->text, cell.cellInfo->letter);
      }
  }
}

// ---- the pieces of a pass ----

TEST(Placement, OneDigitTargetNeedsAFreeCell) {
  Board b;
  // The grid has 11 rows of 10 columns, and a '.' in these rows stands for an empty cell. Here
  // every cell already holds the digit, and sharing one is still refused because the path would
  // bring no new cell.
  std::vector<std::string> rows(11, std::string(10, '5'));
  b.SetLetters(rows);
  b.gs->PlaceTargets({"5"});
  EXPECT_TRUE(b.gs->targets.empty());
  EXPECT_EQ(Count(b.Log(), "INFO: Cannot find a path !"), 1);
  EXPECT_EQ(Count(b.Log(), "INFO: Stop finding !"), 1);

  // With a single empty cell left, the result is the same whatever the random draws are.
  rows[4][7] = '.';
  Board c;
  c.SetLetters(rows);
  c.gs->PlaceTargets({"5"});
  ASSERT_EQ(c.gs->targets.size(), 1u);
  EXPECT_EQ(c.gs->targets[0].sLst, (std::vector<Coord>{{4, 7}}));
}

TEST(Placement, FullBoardWithoutTheFirstDigitEndsThePass) {
  Board b;
  b.SetLetters(std::vector<std::string>(11, std::string(10, '5')));
  b.gs->PlaceTargets({"3", "5"});
  EXPECT_TRUE(b.gs->targets.empty());  // the targets after a failure are not tried
  const auto log = b.Log();
  // The log is what proves the point: "5" could not be placed on this full board either, so the
  // empty target list alone would not show that it was skipped. Trying it would have logged more
  // lines.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "INFO: Cannot find a path !");
  EXPECT_EQ(log[1], "INFO: Stop finding !");
}

TEST(Placement, TargetsBeforeAFailureStayPlaced) {
  Board b;
  b.EmptyGrids();
  // 111 digits can never fit in 110 cells, so the second target fails under any seed. The 34 after
  // it has plenty of room and is still not placed, since the pass ends at the failure.
  b.gs->PlaceTargets({"12", std::string(111, '7'), "34"});
  ASSERT_EQ(b.gs->targets.size(), 1u);
  EXPECT_EQ(b.gs->targets[0].str, "12");
  EXPECT_EQ(Count(b.Log(), "INFO: Cannot find a path !"), 1);
}

TEST(Placement, EveryPathBringsANewCell) {
  // 45 could be read along 3456 alone; it must take at least one free cell.
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    Options o;
    o.seed = seed;
    Board b(o);
    std::vector<std::string> rows(11, std::string(10, '.'));
    rows[5] = "...3456...";
    b.SetLetters(rows);
    b.gs->PlaceTargets({"45"});
    ASSERT_EQ(b.gs->targets.size(), 1u);
    int fresh = 0;
    // Cells of row 5, columns 3 to 6, held 3456 beforehand and count as 0; any other cell on the
    // path counts as 1.
    for (const Coord& c : b.gs->targets[0].sLst) fresh += (c.i == 5 && c.j >= 3 && c.j <= 6) ? 0 : 1;
    EXPECT_GE(fresh, 1) << seed;
  }
}

TEST(Placement, SharesAStartCellHoldingTheFirstDigit) {
  // Everything is taken except (5, 6); its neighbour (5, 5) holds the 1.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Options o;
    o.seed = seed;
    Board b(o);
    std::vector<std::string> rows(11, std::string(10, '9'));
    rows[5][5] = '1';
    rows[5][6] = '.';
    b.SetLetters(rows);
    b.gs->PlaceTargets({"12"});
    ASSERT_EQ(b.gs->targets.size(), 1u) << seed;
    // The only solution: with the 1 written into (5, 6) instead, no empty cell and no 2 would be
    // left for the second digit.
    EXPECT_EQ(b.gs->targets[0].sLst, (std::vector<Coord>{{5, 5}, {5, 6}})) << seed;
    EXPECT_EQ(b.Letters(5), "9999912999");
  }
}

TEST(Placement, GetStartCellsInRowMajorOrder) {
  Board b;
  std::vector<std::string> rows(11, std::string(10, '4'));
  rows[0][3] = '.';
  rows[2][0] = '7';
  rows[2][9] = '7';
  rows[10][9] = '.';
  b.SetLetters(rows);
  // A start cell is either empty or already holds the digit asked for. The 4s never qualify, and
  // for "8" only the two empty cells remain.
  EXPECT_EQ(b.gs->GetStartCells("7"), (std::vector<Coord>{{0, 3}, {2, 0}, {2, 9}, {10, 9}}));
  EXPECT_EQ(b.gs->GetStartCells("8"), (std::vector<Coord>{{0, 3}, {10, 9}}));
}

struct NeighbourCase {
  int i, j;
  std::vector<Coord> occupied;
  std::vector<Coord> expected;
};

// The order is up, down, left, right, then up-left, down-left, up-right, down-right. Cells off the
// grid or marked as occupied are left out without changing the order of the rest, so the corner
// (0, 0) keeps down, right and down-right.
TEST(Placement, FreeNeighboursInTheirFixedOrder) {
  const NeighbourCase cases[] = {
      {5, 5, {}, {{4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 4}, {6, 4}, {4, 6}, {6, 6}}},
      {0, 0, {}, {{1, 0}, {0, 1}, {1, 1}}},
      {10, 9, {}, {{9, 9}, {10, 8}, {9, 8}}},
      {5, 5, {{6, 5}, {4, 4}, {6, 6}}, {{4, 5}, {5, 4}, {5, 6}, {6, 4}, {4, 6}}},
      {0, 5, {{1, 4}, {1, 5}, {1, 6}, {0, 4}, {0, 6}}, {}},
  };
  for (const NeighbourCase& c : cases) {
    Board b;
    b.EmptyGrids();
    for (const Coord& o : c.occupied) b.gs->occupied(o.i, o.j) = true;
    // Letters play no part in openness.
    b.gs->cellInfos(c.i, c.j)->letter = "3";
    EXPECT_EQ(b.gs->GetFreeNeighbours(c.i, c.j), c.expected) << c.i << "," << c.j;
  }
}

TEST(Placement, IsFreeCellChecksBoundsAndTheWalkOnly) {
  Board b;
  b.EmptyGrids();
  b.gs->cellInfos(3, 3)->letter = "8";
  b.gs->occupied(2, 2) = true;
  EXPECT_TRUE(b.gs->IsFreeCell(3, 3));
  EXPECT_FALSE(b.gs->IsFreeCell(2, 2));
  // One step past each of the four edges of the 11 by 10 grid; the last valid cell is (10, 9).
  for (auto [i, j] : {std::pair{-1, 0}, {0, -1}, {11, 0}, {0, 10}}) EXPECT_FALSE(b.gs->IsFreeCell(i, j));
  EXPECT_TRUE(b.gs->IsFreeCell(10, 9));
  b.gs->ClearOccupied();
  EXPECT_TRUE(b.gs->IsFreeCell(2, 2));
}

TEST(Placement, GrowPathWalksDistinctNeighboursAndMarksThem) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Options o;
    o.seed = seed;
    Board b(o);
    b.EmptyGrids();
    // Lengths run from 1 to 20. As 11 and 10 have no common factor, the row and column below pair
    // up differently for 110 seeds in a row, so the 200 seeds start from every cell at least once.
    const int len = 1 + static_cast<int>(seed % 20);
    auto path = b.gs->GrowPath(static_cast<int>(seed % 11), static_cast<int>(seed % 10), len);
    ASSERT_FALSE(path.empty());
    // The walk may stop early, so a caller has to compare the size with the length it asked for.
    ASSERT_LE(static_cast<int>(path.size()), len);
    EXPECT_EQ(path[0], Coord(static_cast<int>(seed % 11), static_cast<int>(seed % 10)));
    std::set<std::pair<int, int>> seen;
    for (std::size_t k = 0; k < path.size(); ++k) {
      ASSERT_TRUE(seen.insert({path[k].i, path[k].j}).second);
      ASSERT_TRUE(b.gs->occupied(path[k].i, path[k].j));
      if (k) {
        ASSERT_TRUE(std::abs(path[k].i - path[k - 1].i) <= 1 && std::abs(path[k].j - path[k - 1].j) <= 1);
      }
    }
    int marked = 0;
    for (bool m : b.gs->occupied) marked += m ? 1 : 0;
    // Every path cell was found marked above, so equal counts mean that no cell off the path is
    // marked.
    EXPECT_EQ(marked, static_cast<int>(path.size()));
    // A short walk ended at a dead end: no open neighbour is left.
    if (static_cast<int>(path.size()) < len) {
      EXPECT_TRUE(b.gs->GetFreeNeighbours(path.back().i, path.back().j).empty());
    }
  }
}

TEST(Placement, GrowPathOfOneIsTheStartCell) {
  Board b;
  b.EmptyGrids();
  EXPECT_EQ(b.gs->GrowPath(3, 4, 1), (std::vector<Coord>{{3, 4}}));
  // The marks of the first call are not cleared in between, and the start cell is returned all the
  // same. A length of 0 still gives one cell.
  EXPECT_EQ(b.gs->GrowPath(3, 4, 0), (std::vector<Coord>{{3, 4}}));
}

TEST(Placement, ReversePathMovesValuesNotElements) {
  for (std::size_t n : {0u, 1u, 2u, 5u, 6u}) {
    std::vector<Coord> path;
    for (std::size_t k = 0; k < n; ++k) path.emplace_back(static_cast<int>(k), static_cast<int>(10 + k));
    // If the address of the first element is unchanged after the call, the values were swapped
    // inside the same storage. An empty path has no element to take the address of.
    const Coord* firstAddr = path.empty() ? nullptr : &path[0];
    GameScene::ReversePath(path);
    ASSERT_EQ(path.size(), n);
    if (n) {
      EXPECT_EQ(&path[0], firstAddr);
    }
    for (std::size_t k = 0; k < n; ++k)
      EXPECT_EQ(path[k], Coord(static_cast<int>(n - 1 - k), static_cast<int>(10 + n - 1 - k)));
  }
}

struct FitsCase {
  const char* target;
  const char* pattern;
  bool fits;
};

// Characters are compared position by position, and the wildcard passed as third argument matches
// anything: 1234 against "1_35" agrees up to the 3 and fails on 4 against 5.
TEST(Placement, FitsPatternComparesExactlyWithWildcards) {
  const FitsCase cases[] = {
      {"1234", "____", true},  {"1234", "1__4", true}, {"1234", "1234", true}, {"1234", "1_35", false},
      {"1234", "2___", false}, {"12", "_1", false},    {"7", "_", true},       {"7", "7", true},
      {"7", "8", false},       {"12", "1", false},  // a pattern shorter than the target cannot hold it
  };
  for (const FitsCase& c : cases)
    EXPECT_EQ(GameScene::FitsPattern(c.target, c.pattern, "_"), c.fits) << c.target << " / " << c.pattern;
}

TEST(Placement, PatternAndCanPlace) {
  Board b;
  std::vector<std::string> rows(11, std::string(10, '.'));
  rows[0] = "345.......";
  b.SetLetters(rows);
  const std::vector<Coord> along{{0, 0}, {0, 1}, {0, 2}};
  const std::vector<Coord> half{{0, 1}, {0, 2}, {0, 3}};
  const std::vector<Coord> free{{1, 0}, {1, 1}, {1, 2}};
  // Passed in as true before each call; it comes back false when the path touches a cell with a
  // letter, even if other cells on it are empty.
  bool allFree = true;
  EXPECT_EQ(b.gs->GetPathPattern(along, allFree), "345");
  EXPECT_FALSE(allFree);
  allFree = true;
  EXPECT_EQ(b.gs->GetPathPattern(half, allFree), "45_");
  EXPECT_FALSE(allFree);
  allFree = true;
  EXPECT_EQ(b.gs->GetPathPattern(free, allFree), "___");
  EXPECT_TRUE(allFree);

  EXPECT_FALSE(b.gs->CanPlace(along, "345"));  // letters only: refused even though they spell it
  // The pattern is "45_": 4 and 5 agree with the board and the 9 goes into the empty cell. In 549
  // the first digit already clashes.
  EXPECT_TRUE(b.gs->CanPlace(half, "459"));
  EXPECT_FALSE(b.gs->CanPlace(half, "549"));
  EXPECT_TRUE(b.gs->CanPlace(free, "999"));
}

TEST(Placement, WriteTargetUpperCasesOneCharacterPerCell) {
  Board b;
  b.EmptyGrids();
  b.gs->WriteTarget({{2, 2}, {2, 3}, {3, 4}}, "a9b");
  EXPECT_EQ(b.gs->cellInfos(2, 2)->letter, "A");
  EXPECT_EQ(b.gs->cellInfos(2, 3)->letter, "9");
  EXPECT_EQ(b.gs->cellInfos(3, 4)->letter, "B");
  // Clearing leaves the empty string, not a space or a placeholder character.
  b.gs->ClearLetters();
  for (const auto& c : b.gs->cellInfos) EXPECT_EQ(c->letter, "");
}

TEST(Placement, MessLstMakesSixtyPercentOfTheCountInSwaps) {
  // Every swap draws two indices: a partial shuffle of 110 cells draws 132.
  for (std::size_t n : {0u, 1u, 2u, 5u, 110u}) {
    TestWorld tw(1080, 2340, 420, 99);
    std::vector<Coord> list;
    for (std::size_t k = 0; k < n; ++k) list.emplace_back(static_cast<int>(k), 0);
    Common::MessLst(list, 0.6f);
    // Seeded like the test world, so it repeats the draws `MessLst` makes and the expected order
    // can be worked out beside it.
    eng::Random ref(0);
    ref.Seed(99);
    // The product is cut down to a whole number: 0, 0, 1, 3 and 66 swaps for the five sizes, so a
    // list of one element draws nothing.
    const int swaps = static_cast<int>(static_cast<float>(n) * 0.6f);
    std::vector<Coord> expect;
    for (std::size_t k = 0; k < n; ++k) expect.emplace_back(static_cast<int>(k), 0);
    for (int s = 0; s < swaps; ++s) {
      const int a = ref.Range(0, static_cast<int>(n));
      const int c = ref.Range(0, static_cast<int>(n));
      std::swap(expect[static_cast<std::size_t>(a)], expect[static_cast<std::size_t>(c)]);
    }
    EXPECT_EQ(list, expect) << n;
    // Both generators give the same next number only if both have drawn equally often.
    EXPECT_EQ(tw.random.Range(0, 1000000), ref.Range(0, 1000000)) << n;  // nothing more was drawn
  }
}

TEST(Placement, ImpossibleLevelGivesUpAfterAThousandRetries) {
  // A one-digit target needs a free cell of its own: 111 of them cannot fit
  // in 110 cells, so every pass places 110 and fails on the last.
  boardtest::LevelPack pack;
  std::string line;
  for (int k = 0; k < 111; ++k) {
    if (k) line += ',';
    line += std::to_string(k % 10);
  }
  pack.Write(0, line + "\n");
  Options o;
  o.assetsRoot = pack.Root();
  Board b(o);
  b.Build();
  const auto log = b.Log();
  // The first pass is not a retry, so 1000 retries make 1001 passes, each with one failure.
  EXPECT_EQ(Count(log, "INFO: Re-Rnd."), 1000);
  EXPECT_EQ(Count(log, "INFO: Cannot find a path !"), 1001);
  EXPECT_EQ(Count(log, "INFO: Stop finding !"), 1001);
  EXPECT_EQ(Count(log, "INFO: Rnd succeeded."), 0);
  auto tooBad = std::find(log.begin(), log.end(), "INFO: Too bad !!! data not full.");
  ASSERT_NE(tooBad, log.end());
  // Guards the next line, which reads the entry after the one found: the number of targets placed.
  ASSERT_NE(tooBad + 1, log.end());
  EXPECT_EQ(*(tooBad + 1), "INFO: 110");
  // The level is played with what the last pass placed.
  EXPECT_EQ(b.gs->targets.size(), 110u);
  // The labels stop at 16 although 110 targets are placed, so the two lists must not be assumed to
  // have equal length.
  EXPECT_EQ(b.gs->targetLabels.size(), 16u);
  EXPECT_EQ(PathFaults(*b.gs), "");
}

}  // namespace
