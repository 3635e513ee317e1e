// The progress owner's operations on a built board: each one save, with the
// values that must go together, the coin bounds, and the kept board only when
// the board is at rest.
#include "common/progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "common/common.h"
#include "engine/memory_store_backend.h"
#include "tests/play/play_fixture.h"

namespace {

class ProgressTest : public PlayTest {
 protected:
  void SetUp() override { Build("123,456,789"); }
  eng::MemoryStoreBackend& Disk() { return dynamic_cast<eng::MemoryStoreBackend&>(tw->store.backend()); }
  // The last save, read back.
  std::map<std::string, int> SavedInts(std::string* board = nullptr) {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    EXPECT_FALSE(Disk().saves.empty());
    if (Disk().saves.empty()) return ints;
    eng::SettingsStore::Parse(Disk().saves.back(), ints, &texts);
    if (board) *board = texts.count(Progress::KEY_KEPT_BOARD) ? texts[Progress::KEY_KEPT_BOARD] : "";
    return ints;
  }
  KeptBoard SavedBoard() {
    std::string text;
    SavedInts(&text);
    KeptBoard kb;
    std::string why;
    EXPECT_TRUE(KeptBoard::FromText(text, kb, why)) << why << ": " << text;
    return kb;
  }
};

struct CoinCase {
  const char* name;
  int coins;
  int rewards;
  int coinsAfterReward;
  int coinsAfterHint;
  int rewardsAfter;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class ProgressCoins : public ProgressTest, public ::testing::WithParamInterface<CoinCase> {};

// A reward: the count and the coins in one save; a hint: the price and the
// board that shows it in one save. Balances stop at the ends of the range.
TEST_P(ProgressCoins, ARewardAndAHintAreEachOneSave) {
  const CoinCase& c = GetParam();
  ASSERT_TRUE(tw->store.Commit({{Common::KEY_TOTAL_COIN, c.coins}, {Common::KEY_REWARD_COUNT, c.rewards}}));
  const std::size_t saves = Disk().saves.size();

  ASSERT_TRUE(Progress::GrantReward());
  EXPECT_EQ(Disk().saves.size(), saves + 1);
  std::string board;
  std::map<std::string, int> ints = SavedInts(&board);
  EXPECT_EQ(ints[Common::KEY_TOTAL_COIN], c.coinsAfterReward);
  EXPECT_EQ(ints[Common::KEY_REWARD_COUNT], c.rewardsAfter);
  EXPECT_TRUE(board.empty());  // an untouched board is not kept

  gs->ShowHint();
  ASSERT_TRUE(Progress::SpendOnHint());
  EXPECT_EQ(Disk().saves.size(), saves + 2);
  ints = SavedInts(&board);
  EXPECT_EQ(ints[Common::KEY_TOTAL_COIN], c.coinsAfterHint);
  const KeptBoard kb = SavedBoard();
  int hinted = 0;
  for (const KeptBoard::Label& l : kb.labels) hinted += l.color == CommonRQ::colorHint ? 1 : 0;
  EXPECT_EQ(hinted, 1);
  EXPECT_EQ(kb.colors.size(), 3u);  // the hinted target's three digits
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressCoins,
                         ::testing::Values(CoinCase{"Fresh", 0, 0, 400, 250, 1},
                                           CoinCase{"NearTheTop", INT_MAX - 100, INT_MAX, INT_MAX, INT_MAX - 150,
                                                    INT_MAX},
                                           CoinCase{"NearTheBottom", INT_MIN + 10, 3, INT_MIN + 410, INT_MIN + 260, 4},
                                           CoinCase{"AtTheBottom", INT_MIN, 0, INT_MIN + 400, INT_MIN + 250, 1}),
                         [](const ::testing::TestParamInfo<CoinCase>& i) { return i.param.name; });

TEST_F(ProgressTest, AHintAtTheBottomOfTheRangeStopsThere) {
  ASSERT_TRUE(Progress::SetInt(Common::KEY_TOTAL_COIN, INT_MIN + 10));
  gs->ShowHint();
  ASSERT_TRUE(Progress::SpendOnHint());
  EXPECT_EQ(SavedInts()[Common::KEY_TOTAL_COIN], INT_MIN);
}

TEST_F(ProgressTest, AMatchIsKeptAtOnceAndATraceUnderWayIsNot) {
  const std::size_t k = TargetIndex("456");
  const std::vector<Coord> cells = gs->targets[k].sLst;
  const std::size_t saves = Disk().saves.size();
  Hold(cells);
  EXPECT_FALSE(Progress::KeepBoard());  // mid-trace: nothing kept
  EXPECT_EQ(Disk().saves.size(), saves);
  tw->Up();
  ASSERT_EQ(Disk().saves.size(), saves + 1);
  const KeptBoard kb = SavedBoard();
  ASSERT_EQ(kb.trails.size(), 1u);
  EXPECT_EQ(kb.trails[0].target, static_cast<int>(k));
  EXPECT_EQ(kb.trails[0].cells, cells);
  EXPECT_TRUE(kb.targets[k].found);
  EXPECT_EQ(kb.segments.size(), 2u);
  // Nothing changed since: no second save.
  EXPECT_TRUE(Progress::KeepBoard());
  EXPECT_EQ(Disk().saves.size(), saves + 1);
}

// A trace moved back over hinted digits turns them plain: kept once the miss
// is cleared, and a plain miss writes nothing.
TEST_F(ProgressTest, AMissKeepsOnlyDigitsItRecoloured) {
  gs->ShowHint();
  ASSERT_TRUE(Progress::SpendOnHint());
  ASSERT_EQ(SavedBoard().colors.size(), 3u);
  std::vector<Coord> hinted;
  for (const TargetEntry& t : gs->targets)
    if (DigitColor(t.sLst[0]) == CommonRQ::colorHint) hinted = t.sLst;
  ASSERT_EQ(hinted.size(), 3u);
  std::size_t saves = Disk().saves.size();
  Hold({hinted[0], hinted[1]});
  MoveTo(hinted[0]);  // back: the second digit turns plain
  tw->Up();
  tw->Frames(10);
  ASSERT_EQ(Disk().saves.size(), saves + 1);
  EXPECT_EQ(SavedBoard().colors.size(), 2u);

  saves = Disk().saves.size();
  Trace({Coord(5, 4), Coord(5, 5)});
  tw->Frames(10);
  EXPECT_EQ(Disk().saves.size(), saves);
}

// A miss clears the group it was traced into, a test reveal drawn there too.
TEST_F(ProgressTest, AMissThatHidesATestRevealIsKept) {
  gs->BtnTest();
  ASSERT_EQ(SavedBoard().segments.size(), 2u);
  Trace({Coord(5, 4)});
  tw->Frames(10);
  EXPECT_EQ(ShownSegments(0), 0);
  EXPECT_TRUE(SavedBoard().segments.empty());
}

TEST_F(ProgressTest, TheNextLevelDropsTheKeptBoardInTheSameSave) {
  gs->BtnTest();
  ASSERT_TRUE(Progress::KeptBoard());
  const std::size_t saves = Disk().saves.size();
  for (const char* s : {"123", "456", "789"}) Trace(gs->targets[TargetIndex(s)].sLst);
  // Two matches kept, then the last one: the level and the board together.
  ASSERT_EQ(Disk().saves.size(), saves + 3);
  std::string board = "?";
  EXPECT_EQ(SavedInts(&board)[CommonRQ::KEY_CURR_LEVEL], 1);
  EXPECT_TRUE(board.empty());
  EXPECT_FALSE(Progress::KeptBoard());
  // Nothing more is kept on a complete level.
  EXPECT_FALSE(Progress::KeepBoard());

  // At the last level the index stays and the board still goes.
  ASSERT_TRUE(tw->store.Commit(eng::SettingsStore::Change{}
                                   .SetInt(CommonRQ::KEY_CURR_LEVEL, CommonRQ::MAX_LEVEL - 1)
                                   .SetText(Progress::KEY_KEPT_BOARD, "v1")));
  ASSERT_TRUE(Progress::AdvanceLevel(std::nullopt));
  EXPECT_EQ(SavedInts(&board)[CommonRQ::KEY_CURR_LEVEL], CommonRQ::MAX_LEVEL - 1);
  EXPECT_TRUE(board.empty());
}

TEST_F(ProgressTest, RestartDropsTheKeptBoardAndKeepsTheRest) {
  ASSERT_TRUE(Progress::SetInt(Common::KEY_TOTAL_COIN, 700));
  gs->ShowAHint();
  ASSERT_TRUE(Progress::KeptBoard());
  ASSERT_TRUE(Progress::Restart());
  std::string board = "?";
  EXPECT_EQ(SavedInts(&board)[Common::KEY_TOTAL_COIN], 700);
  EXPECT_TRUE(board.empty());
  const std::size_t saves = Disk().saves.size();
  EXPECT_TRUE(Progress::Restart());  // nothing kept: nothing to write
  EXPECT_EQ(Disk().saves.size(), saves);
}

}  // namespace
