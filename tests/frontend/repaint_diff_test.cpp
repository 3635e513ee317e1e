// The kit's change detector and repaint diff, on plain draw lists: every
// field that changes how an item paints must bring a paint, and every item
// that changed, came or went must lie inside what is painted again.
#include "frontend/kit/repaint_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/kit/shown_frame.h"

namespace {

using eng::DrawItem;
using eng::DrawList;
using eng::frontend::PixelBox;
using eng::frontend::RepaintDiff;

// Twelve small shapes in a row on a 1000 x 1000 screen: item k paints in
// the box x = 80k .. 80k+40 (the lower edge band is a banner's place).
DrawList Row(int count = 12) {
  DrawList list;
  list.screenW = list.screenH = 1000;
  for (int k = 0; k < count; ++k) {
    DrawItem d;
    d.a = {80.0f * k + 20, 500};
    d.w = d.h = 40;
    d.color = {200, 100, 50, 255};
    d.color2 = {10, 20, 30, 255};
    d.outlineWidth = 2;
    list.items.push_back(d);
  }
  return list;
}

std::vector<PixelBox> BoundsOf(const DrawList& list) {
  std::vector<PixelBox> out;
  for (const DrawItem& d : list.items)
    out.push_back(PixelBox{static_cast<int>(d.a.x - d.w / 2), static_cast<int>(1000 - d.a.y - d.h / 2),
                           static_cast<int>(d.w), static_cast<int>(d.h)});
  return out;
}

bool Covers(const RepaintDiff::Plan& plan, const PixelBox& b) {
  if (plan.full) return true;
  for (const PixelBox& p : plan.boxes)
    if (p.x <= b.x && p.y <= b.y && p.x + p.w >= b.x + b.w && p.y + p.h >= b.y + b.h) return true;
  return false;
}

struct FieldCase {
  const char* name;
  std::function<void(DrawItem&)> change;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Every field of an item that shows on screen.
const std::vector<FieldCase> kFields = {
    {"kind", [](DrawItem& d) { d.kind = DrawItem::Kind::Line; }},
    {"a", [](DrawItem& d) { d.a.y += 0.5f; }},
    {"b", [](DrawItem& d) { d.b.x += 1; }},
    {"w", [](DrawItem& d) { d.w -= 1; }},
    {"h", [](DrawItem& d) { d.h -= 1; }},
    {"radius", [](DrawItem& d) { d.radius = 3; }},
    {"wa", [](DrawItem& d) { d.wa = 2; }},
    {"wb", [](DrawItem& d) { d.wb = 2; }},
    {"shape", [](DrawItem& d) { d.shape = eng::Shape::Ellipse; }},
    {"color", [](DrawItem& d) { d.color.g = 101; }},
    {"color2 (line end, outline)", [](DrawItem& d) { d.color2.b = 31; }},
    {"outlineWidth", [](DrawItem& d) { d.outlineWidth = 3; }},
    {"roundCaps", [](DrawItem& d) { d.roundCaps = !d.roundCaps; }},
    {"size", [](DrawItem& d) { d.size = 12; }},
    {"bold", [](DrawItem& d) { d.bold = true; }},
    {"align", [](DrawItem& d) { d.align = eng::Align::Left; }},
    {"wrapWidth", [](DrawItem& d) { d.wrapWidth = 100; }},
};

class ItemField : public testing::TestWithParam<FieldCase> {};

TEST_P(ItemField, ChangeIsSeenAndRepainted) {
  const DrawList before = Row();
  DrawList after = before;
  GetParam().change(after.items[5]);

  eng::frontend::ShownFrame shown;
  shown.Keep(before);
  EXPECT_FALSE(shown.Same(after)) << "the change detector takes the changed frame for the one shown";

  RepaintDiff diff;
  diff.Diff(before, BoundsOf(before), {});
  diff.Shown();
  const RepaintDiff::Plan& plan = diff.Diff(after, BoundsOf(after), {});
  EXPECT_FALSE(plan.full) << "one small item changed";
  EXPECT_TRUE(Covers(plan, BoundsOf(before)[5])) << "the item's old box is not repainted";
}

INSTANTIATE_TEST_SUITE_P(Kit, ItemField, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<FieldCase>& i) { return "field" + std::to_string(i.index); });

struct ListCase {
  const char* name;
  std::function<void(DrawList&)> change;
  std::vector<int> oldItems;  // boxes of the old list that must be repainted
  std::vector<int> newItems;  // boxes of the new list that must be repainted
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListChange : public testing::TestWithParam<ListCase> {};

TEST_P(ListChange, RepaintsWhatCameAndWhatWent) {
  const ListCase& c = GetParam();
  const DrawList before = Row();
  DrawList after = before;
  c.change(after);
  RepaintDiff diff;
  diff.Diff(before, BoundsOf(before), {});
  diff.Shown();
  const std::vector<PixelBox> oldBounds = BoundsOf(before), newBounds = BoundsOf(after);
  // Only the items that came or changed are measured; the rest keep theirs.
  std::vector<int> measured;
  auto measure = [&](std::size_t k) {
    measured.push_back(static_cast<int>(k));
    return newBounds[k];
  };
  const RepaintDiff::Plan& plan = diff.Diff(after, measure, {});
  ASSERT_FALSE(plan.full) << c.name;
  EXPECT_EQ(measured, c.newItems) << c.name << ": items measured";
  EXPECT_EQ(diff.bounds(), newBounds) << c.name << ": every item's box in the new list";
  EXPECT_LE(plan.boxes.size(), RepaintDiff::kMaxBoxes) << c.name;
  for (int k : c.oldItems) EXPECT_TRUE(Covers(plan, oldBounds[k])) << c.name << ": old item " << k;
  for (int k : c.newItems) EXPECT_TRUE(Covers(plan, newBounds[k])) << c.name << ": new item " << k;
  if (c.oldItems.empty() && c.newItems.empty()) {
    EXPECT_TRUE(plan.boxes.empty()) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, ListChange,
    testing::Values(ListCase{"nothing", [](DrawList&) {}, {}, {}},
                    // A banner hidden: the last items of the list go.
                    ListCase{"gone from the end", [](DrawList& l) { l.items.resize(10); }, {10, 11}, {}},
                    ListCase{"gone from the start", [](DrawList& l) { l.items.erase(l.items.begin()); }, {0}, {}},
                    ListCase{"gone from the middle", [](DrawList& l) { l.items.erase(l.items.begin() + 6); }, {6}, {}},
                    ListCase{"added at the end",
                             [](DrawList& l) {
                               l.items.push_back(l.items[0]);
                               l.items.back().a.y = 100;
                             },
                             {},
                             {12}},
                    ListCase{"added in the middle",
                             [](DrawList& l) {
                               l.items.insert(l.items.begin() + 4, l.items[0]);
                               l.items[4].a.y = 100;
                             },
                             {},
                             {4}},
                    ListCase{"changed at the end", [](DrawList& l) { l.items[11].color.r = 1; }, {11}, {11}},
                    ListCase{"changed at both ends",
                             [](DrawList& l) {
                               l.items[0].color.r = 1;
                               l.items[11].color.r = 1;
                             },
                             {0, 11},
                             {0, 11}}),
    [](const testing::TestParamInfo<ListCase>& i) { return "case" + std::to_string(i.index); });

TEST(RepaintDiff, PaintsInFullFirstAfterForgetAndOnANewView) {
  const DrawList list = Row();
  RepaintDiff diff;
  EXPECT_TRUE(diff.Diff(list, BoundsOf(list), {}).full) << "the first frame";
  diff.Shown();
  EXPECT_FALSE(diff.Diff(list, BoundsOf(list), {}).full);
  diff.Shown();
  diff.Forget();
  EXPECT_TRUE(diff.Diff(list, BoundsOf(list), {}).full) << "after Forget";
  diff.Shown();
  EXPECT_TRUE(diff.Diff(list, BoundsOf(list), {2.0f, 0, 0, {}}).full) << "a new scale";
}

// What changes every pixel (the clear colour, the screen, where it sits on
// the target, the bars around it) or leaves the diff no way to match the
// items (boxes for another list) paints the next frame in full.
struct WholeCase {
  const char* name;
  std::function<void(DrawList&, RepaintDiff::View&, std::vector<PixelBox>&)> change;
};
void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class WholeFrame : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeFrame, ChangeRepaintsInFull) {
  const WholeCase& c = GetParam();
  const DrawList before = Row();
  const RepaintDiff::View view{1.0f, 0.0f, 0.0f, {0, 0, 0, 255}};
  RepaintDiff diff;
  diff.Diff(before, BoundsOf(before), view);
  diff.Shown();
  ASSERT_FALSE(diff.Diff(before, BoundsOf(before), view).full) << "the same frame again";
  diff.Shown();
  DrawList after = before;
  RepaintDiff::View v = view;
  std::vector<PixelBox> bounds = BoundsOf(after);
  c.change(after, v, bounds);
  EXPECT_TRUE(diff.Diff(after, bounds, v).full) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kit, WholeFrame,
    testing::Values(
        WholeCase{"the clear colour", [](DrawList& l, RepaintDiff::View&, std::vector<PixelBox>&) { l.clear.g += 1; }},
        WholeCase{"the screen's width",
                  [](DrawList& l, RepaintDiff::View&, std::vector<PixelBox>&) { l.screenW = 999; }},
        WholeCase{"the screen's height",
                  [](DrawList& l, RepaintDiff::View&, std::vector<PixelBox>&) { l.screenH = 1001; }},
        WholeCase{"the offset on the target",
                  [](DrawList&, RepaintDiff::View& v, std::vector<PixelBox>&) { v.offsetY = 3; }},
        WholeCase{"the bars' colour", [](DrawList&, RepaintDiff::View& v, std::vector<PixelBox>&) { v.bars.r = 9; }},
        WholeCase{"boxes for a list of another length",
                  [](DrawList&, RepaintDiff::View&, std::vector<PixelBox>& b) { b.pop_back(); }}),
    [](const testing::TestParamInfo<WholeCase>& i) { return "case" + std::to_string(i.index); });

// A tall screen letterboxed on a wider target: what is painted again lies
// on the screen's part of the target (never on its bars nor off the
// target), and still covers what changed there, down to the screen's foot.
TEST(RepaintDiff, BoxesLieOnTheScreenAndCoverWhatChangedThere) {
  struct Case {
    const char* name;
    eng::Vec2 at;    // the changed item's centre, in screen units (y up)
    PixelBox shown;  // the part of its box on the screen, in target pixels
  };
  // A 500 x 1000 screen at scale 0.5 from (100, 20): target pixels
  // x 100..350, y 20..520.
  const Case cases[] = {
      {"inside", {250, 500}, {215, 260, 20, 20}},
      {"near the foot, below the screen's width", {250, 30}, {215, 495, 20, 20}},
      {"over the left edge", {0, 500}, {100, 260, 10, 20}},
      {"over the foot", {250, 0}, {215, 510, 20, 10}},
  };
  const RepaintDiff::View view{0.5f, 100.0f, 20.0f, {}};
  for (const Case& c : cases) {
    DrawList before;
    before.screenW = 500;
    before.screenH = 1000;
    DrawItem d;
    d.a = c.at;
    d.w = d.h = 40;
    before.items.assign(3, d);
    before.items[0].a = {100, 900};
    before.items[2].a = {400, 900};
    DrawList after = before;
    after.items[1].color.r = 1;
    auto boundsOf = [&view](const DrawList& l) {
      std::vector<PixelBox> out;
      for (const DrawItem& it : l.items)
        out.push_back(PixelBox{static_cast<int>(view.offsetX + (it.a.x - it.w / 2) * view.scale),
                               static_cast<int>(view.offsetY + (l.screenH - it.a.y - it.h / 2) * view.scale),
                               static_cast<int>(it.w * view.scale), static_cast<int>(it.h * view.scale)});
      return out;
    };
    RepaintDiff diff;
    diff.Diff(before, boundsOf(before), view);
    diff.Shown();
    const RepaintDiff::Plan& plan = diff.Diff(after, boundsOf(after), view);
    ASSERT_FALSE(plan.full) << c.name;
    ASSERT_FALSE(plan.boxes.empty()) << c.name;
    EXPECT_TRUE(Covers(plan, c.shown)) << c.name;
    for (const PixelBox& b : plan.boxes) {
      EXPECT_GE(b.x, 100) << c.name;
      EXPECT_GE(b.y, 20) << c.name;
      EXPECT_LE(b.x + b.w, 350) << c.name;
      EXPECT_LE(b.y + b.h, 520) << c.name;
    }
  }
}

}  // namespace
