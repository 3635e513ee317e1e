// Screen layout of labels, band and grid, against the worked figures.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/board/board_fixture.h"

namespace {

using boardtest::Board;
using boardtest::Options;

constexpr float kTol = 0.001f;

struct Figures {
  int w, h;
  float gridTopY, cellSize, cell00x, cell00y, gridBottomY;
  float rowH;  // height of one label row after the (final) pass
  bool narrowed;
};

void PrintTo(const Figures& f, std::ostream* os) { *os << f.w << "x" << f.h; }

// The three worked screens, with four 250 x 100 label sprites.
const Figures kWorked[] = {
    {1080, 2340, 1618.279f, 103.68f, 73.440f, 1594.126f, 453.647f, 105.754f, false},
    {1080, 1920, 1232.911f, 105.248f, 66.384f, 1236.858f, 79.131f, 105.754f, false},
    {768, 1024, 658.327f, 56.206f, 131.073f, 660.435f, 42.169f, 56.247f, true},
};

class WorkedLayout : public ::testing::TestWithParam<Figures> {};

TEST_P(WorkedLayout, MatchesTheFigures) {
  const Figures f = GetParam();
  Options o;
  o.w = f.w;
  o.h = f.h;
  Board b(o);
  b.Build();
  GameScene& gs = *b.gs;
  EXPECT_NEAR(gs.gridTopY, f.gridTopY, kTol);
  EXPECT_NEAR(gs.cellSize, f.cellSize, kTol);
  EXPECT_NEAR(gs.gridBottomY, f.gridBottomY, kTol);
  const eng::Vec2 c00 = b.Screen(gs.cellPositions(0, 0));
  EXPECT_NEAR(c00.x, f.cell00x, kTol);
  EXPECT_NEAR(c00.y, f.cell00y, kTol);
  EXPECT_NEAR(gs.labelScaleY * 102.0f, f.rowH, kTol);
  // The band hands width to the grid only when the grid came out narrower.
  const float rowWidth = CommonRQ::WIDTH_R * static_cast<float>(f.w);
  EXPECT_EQ(gs.labelScaleX < rowWidth / 1000.0f, f.narrowed);

  // Every cell centre follows from cell (0, 0) and the pitch.
  for (int i = 0; i < gs.rowCount; ++i)
    for (int j = 0; j < gs.colCount; ++j) {
      const eng::Vec2 p = b.Screen(gs.cellPositions(i, j));
      EXPECT_NEAR(p.x, f.cell00x + static_cast<float>(j) * f.cellSize, 0.01f) << i << "," << j;
      EXPECT_NEAR(p.y, f.cell00y - static_cast<float>(i) * f.cellSize, 0.01f) << i << "," << j;
    }
  // Centred horizontally.
  const eng::Vec2 last = b.Screen(gs.cellPositions(gs.rowCount - 1, gs.colCount - 1));
  EXPECT_NEAR(c00.x + last.x, static_cast<float>(f.w), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkedLayout, ::testing::ValuesIn(kWorked), [](const auto& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

TEST(Layout, TallPhoneSlotsAndLastCell) {
  Board b;
  b.Build();
  GameScene& gs = *b.gs;
  ASSERT_EQ(gs.labelSlots.size(), 4u);
  const float xs[4] = {151.632f, 410.832f, 670.032f, 929.232f};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(gs.labelSlots[0].size(), 4u);
    const eng::Vec2 p = b.Screen(gs.labelSlots[0][static_cast<std::size_t>(k)]);
    EXPECT_NEAR(p.x, xs[k], kTol) << k;
    EXPECT_NEAR(p.y, 2094.170f, kTol) << k;
  }
  // Rows step down by one row height, each row the same x.
  for (std::size_t r = 1; r < 4; ++r)
    for (std::size_t k = 0; k < 4; ++k) {
      const eng::Vec2 p = b.Screen(gs.labelSlots[r][k]);
      EXPECT_NEAR(p.x, xs[k], kTol);
      EXPECT_NEAR(p.y, 2094.170f - static_cast<float>(r) * 105.7536f, 0.002f);
    }
  const eng::Vec2 last = b.Screen(gs.cellPositions(10, 9));
  EXPECT_NEAR(last.x, 1006.560f, kTol);
  EXPECT_NEAR(last.y, 557.327f, kTol);
  EXPECT_NEAR(Common::GetBotYInGame() * 1.2f, 155.766f, kTol);
  EXPECT_NEAR(Common::GetTopYExtraInGame(32.0f), 2147.046f, kTol);
}

TEST(Layout, BandSpansTheScreenAndFourPointFourRows) {
  for (const Figures& f : kWorked) {
    Options o;
    o.w = f.w;
    o.h = f.h;
    Board b(o);
    b.Build();
    GameScene& gs = *b.gs;
    ASSERT_NE(gs.labelBackground, nullptr);
    const eng::Vec2 scale = gs.labelBackground->localScale;
    EXPECT_FLOAT_EQ(scale.x, static_cast<float>(f.w) / 64.0f);
    EXPECT_NEAR(scale.y * 32.0f, 4.4f * f.rowH, 0.01f);
    // Centred on the label rows, keeping the template's drawing order.
    const eng::Vec2 c = b.Screen(gs.labelBackground->position());
    const float yA = b.Screen(gs.labelSlots[0][0]).y;
    const float yB = b.Screen(gs.labelSlots[3][0]).y;
    EXPECT_NEAR(c.x, static_cast<float>(f.w) * 0.5f, kTol);
    EXPECT_NEAR(c.y, (yA + yB) * 0.5f, kTol);
    EXPECT_EQ(gs.labelBackground->Get<eng::Sprite>()->order, 3);
  }
}

TEST(Layout, SlotsSpanTheRowWidthWithUnevenTemplates) {
  // Slot k is as wide as template k scaled; together they span the row.
  Board b;
  b.gs->pArrPrefab[1].spriteWidth = 400.0f;
  b.gs->pArrPrefab[3].spriteWidth = 100.0f;
  b.EmptyGrids();
  float top = 0, sx = 0, sy = 0;
  const float rowWidth = 1036.8f;
  auto rows = b.gs->LayoutLabelRows(top, sx, sy, rowWidth);
  ASSERT_EQ(rows.size(), 4u);
  const float sumW = 250.0f + 400.0f + 250.0f + 100.0f;
  EXPECT_FLOAT_EQ(sx, rowWidth / sumW);
  const float left = (1080.0f - rowWidth) * 0.5f;
  float x = left + left * 0.02f;
  const float widths[4] = {250.0f, 400.0f, 250.0f, 100.0f};
  for (int k = 0; k < 4; ++k) {
    const float half = sx * widths[k] * 0.5f;
    EXPECT_NEAR(b.Screen(rows[0][static_cast<std::size_t>(k)]).x, x + half, kTol) << k;
    x += 2 * half;
  }
  EXPECT_NEAR(x - (left + left * 0.02f), rowWidth, 0.01f);
  // The grid's top line keeps one more row height below the fourth row.
  const float rowH = 102.0f * rowWidth / sumW;
  EXPECT_NEAR(top, Common::GetTopYExtraInGame(32.0f) - 5.0f * rowH, 0.01f);
}

TEST(Layout, RoundingAloneCanTriggerTheNarrowing) {
  // At 740 px the width-bound pitch times ten lands a hair below the row
  // width in single precision; at 741 it does not.
  auto narrowed = [](int w) {
    volatile float rowWidth = CommonRQ::WIDTH_R * static_cast<float>(w);
    volatile float cell = rowWidth / 10.0f;
    volatile float grid = cell * 10.0f;
    return grid - rowWidth < 0.0f;
  };
  ASSERT_TRUE(narrowed(740));
  ASSERT_FALSE(narrowed(741));
  for (int w : {740, 741}) {
    Options o;
    o.w = w;
    o.h = 1800;
    Board b(o);
    b.Build();
    const float rowWidth = CommonRQ::WIDTH_R * static_cast<float>(w);
    EXPECT_EQ(b.gs->labelScaleX < rowWidth / 1000.0f, narrowed(w)) << w;
    // Either way the change is a fraction of a pixel.
    EXPECT_NEAR(b.gs->cellSize, rowWidth / 10.0f, 0.01f) << w;
  }
}

TEST(Layout, GridInfoIsHeightBoundWithHalfAColumnOfSlack) {
  TestWorld tw(1000, 1000);
  float cell = 0, bottom = 0;
  // 11 x 10 cells of 96 px would need 1056 px; only 840 are there.
  auto pos = CommonRQ::GetGridInfo2DPos(11, 10, 900.0f, 60.0f, 0.96f, cell, bottom);
  EXPECT_FLOAT_EQ(cell, 840.0f / 10.5f);
  const float h = cell * 11.0f;
  const float y0 = 900.0f + (840.0f - h) * -0.5f * 0.15f;
  EXPECT_GT(y0, 900.0f);  // the grid overhangs its top line
  EXPECT_NEAR(bottom, y0 - h, 0.001f);
  EXPECT_NEAR(tw->camera().WorldToScreen(pos(0, 0)).y, y0, 0.001f);
  EXPECT_NEAR(tw->camera().WorldToScreen(pos(0, 0)).x, (1000.0f - 10.0f * cell) * 0.5f + cell * 0.5f, 0.001f);
}

TEST(Layout, LabelsFollowTheFileAndStopAtSixteen) {
  boardtest::LevelPack pack;
  std::string line;
  for (int k = 1; k <= 17; ++k) {
    if (k > 1) line += ',';
    line += std::to_string(100 + k);
  }
  pack.Write(0, line + "\n");
  Options o;
  o.assetsRoot = pack.Root();
  Board b(o);
  b.Build();
  GameScene& gs = *b.gs;
  ASSERT_EQ(gs.targetLabels.size(), 16u);
  EXPECT_EQ(gs.targets.size(), 17u);
  for (std::size_t t = 0; t < 16; ++t) {
    eng::Object* label = gs.targetLabels[t].inst;
    EXPECT_FALSE(gs.targetLabels[t].bDone);
    EXPECT_EQ(FirstTextChild(label)->text, std::to_string(101 + t));
    EXPECT_EQ(label->Get<eng::Sprite>()->order, CommonRQ::ZORDER);
    EXPECT_FLOAT_EQ(label->localScale.x, gs.labelScaleX);
    EXPECT_FLOAT_EQ(label->localScale.y, gs.labelScaleY);
    // Row by row, slot k of the row.
    const eng::Vec2 slot = gs.labelSlots[t / 4][t % 4];
    EXPECT_EQ(label->position(), slot);
    EXPECT_EQ(label->name(), "label");  // copies keep the template's name
  }
}

TEST(Layout, FewTargetsLeaveSlotsEmpty) {
  boardtest::LevelPack pack;
  pack.Write(0, "123,456,789\n");
  Options o;
  o.assetsRoot = pack.Root();
  Board b(o);
  b.Build();
  EXPECT_EQ(b.gs->targetLabels.size(), 3u);
  EXPECT_NEAR(b.gs->labelBackground->localScale.y * 32.0f, 4.4f * b.gs->labelScaleY * 102.0f, 0.001f);
}

TEST(Layout, InstGOScalesBySpriteWidthAndSetsOrderAndText) {
  TestWorld tw;
  const eng::Template t = boardtest::SpriteWithText("thing", 80.0f, 40.0f);
  eng::Object* a = CommonRQ::InstGO(t, {1.5f, -2.0f}, 100.0f, 7);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->localScale.x, 1.25f);
  EXPECT_FLOAT_EQ(a->localScale.y, 1.25f);
  EXPECT_EQ(a->position(), (eng::Vec2{1.5f, -2.0f}));
  EXPECT_EQ(a->Get<eng::Sprite>()->order, 7);
  EXPECT_EQ(FirstTextChild(a)->text, "");
  eng::Object* b = CommonRQ::InstGO(t, {0, 0}, 40.0f, "42", 3);
  EXPECT_FLOAT_EQ(b->localScale.x, 0.5f);
  EXPECT_EQ(FirstTextChild(b)->text, "42");
  EXPECT_EQ(b->Get<eng::Sprite>()->order, 3);
}

}  // namespace
