// The window leaves the screen alone when the frame is the one it shows; any
// change, a text edited in place included, must bring a new paint.
#include "frontend/kit/shown_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Frame {
  std::string caption = "LEVEL 1";
  eng::DrawList list;
  Frame() {
    eng::DrawItem cell;
    cell.a = {100, 200};
    cell.w = cell.h = 90;
    cell.color = {96, 118, 170, 72};
    eng::DrawItem text;
    text.kind = eng::DrawItem::Kind::Text;
    text.a = {540, 2300};
    text.size = 40;
    list.items = {cell, text};
    Point();
  }
  // The list's text views into the caption, as the world's list does.
  void Point() { list.items[1].text = caption; }
};

TEST(ShownFrame, TellsAnUnchangedFrameFromAChangedOne) {
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
    bool same;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Frame&) {}, true},
      {"a text edited in place, same length",
       [](Frame& f) {
         f.caption[6] = '2';
         f.Point();
       },
       false},
      {"a longer text",
       [](Frame& f) {
         f.caption = "LEVEL 1000";
         f.Point();
       },
       false},
      {"a shape moved a hair", [](Frame& f) { f.list.items[0].a.x += 0.25f; }, false},
      {"a colour", [](Frame& f) { f.list.items[0].color.a = 71; }, false},
      {"an item more", [](Frame& f) { f.list.items.push_back(f.list.items[0]); }, false},
      {"the background", [](Frame& f) { f.list.clear.r = 0; }, false},
      {"an item fewer", [](Frame& f) { f.list.items.pop_back(); }, false},
      // A rotated or resized screen: the same items, every one placed anew.
      {"the screen's width", [](Frame& f) { f.list.screenW += 1; }, false},
      {"the screen's height", [](Frame& f) { f.list.screenH += 1; }, false},
  };
  for (const Case& c : cases) {
    Frame f;
    eng::frontend::ShownFrame shown;
    EXPECT_FALSE(shown.Same(f.list)) << "nothing is shown before the first frame";
    shown.Keep(f.list);
    c.change(f);
    EXPECT_EQ(shown.Same(f.list), c.same) << c.what;
    shown.Forget();
    EXPECT_FALSE(shown.Same(f.list)) << c.what << ": a forgotten frame is painted again";
  }
}

}  // namespace
