// The window paints only a frame that differs from the one on screen, so a
// press must change the very frame that takes it: a board at rest is left
// alone, and the frame after a press on a cell or a drag to its neighbour is
// painted.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "board/game_scene.h"
#include "engine/draw_list.h"
#include "frontend/kit/shown_frame.h"
#include "tests/support/test_world.h"

namespace {

eng::Vec2 CellOnScreen(TestWorld& tw, int i, int j) {
  return tw->camera().WorldToScreen(GameScene::Inst->cellPositions(i, j));
}

TEST(PressRepaint, TheFrameAfterAPressIsPainted) {
  struct Case {
    const char* what;
    std::function<void(TestWorld&)> before;  // untimed: brings the board to the state to test
    std::function<void(TestWorld&)> press;   // pushes the event and runs one frame
  };
  const std::vector<Case> cases = {
      {"a press on a cell", [](TestWorld&) {},
       [](TestWorld& tw) {
         const eng::Vec2 p = CellOnScreen(tw, 3, 3);
         tw.Down(p.x, p.y);
       }},
      {"a drag onto the next cell",
       [](TestWorld& tw) {
         const eng::Vec2 p = CellOnScreen(tw, 3, 3);
         tw.Down(p.x, p.y);
       },
       [](TestWorld& tw) {
         const eng::Vec2 p = CellOnScreen(tw, 3, 4);
         tw.Move(p.x, p.y);
       }},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    tw.BuildGame();
    ASSERT_TRUE(GameScene::Inst && GameScene::Inst->built) << c.what;
    c.before(tw);
    tw.Frames(120);  // let every animation settle

    eng::DrawList list;
    eng::frontend::ShownFrame shown;
    tw->BuildDrawList(list);
    shown.Keep(list);
    tw.Frames(1);
    tw->BuildDrawList(list);
    ASSERT_TRUE(shown.Same(list)) << c.what << ": a board at rest is not painted again";

    c.press(tw);
    tw->BuildDrawList(list);
    EXPECT_FALSE(shown.Same(list)) << c.what << ": the frame that takes the press shows it";
  }
}

}  // namespace
