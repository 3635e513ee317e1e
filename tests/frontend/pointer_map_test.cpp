// The window's pointer: letterbox fitting, window to screen coordinates (y up),
// and which mouse and finger events become the game's one pointer.
#include "frontend/kit/pointer_map.h"

#include <gtest/gtest.h>

namespace {

using eng::PointerEvent;
using eng::frontend::FitScreen;
using eng::frontend::PointerMap;
using eng::frontend::RawPointer;
using K = RawPointer::Kind;
using T = PointerEvent::Type;

TEST(FitScreen, KeepsTheAspectAndCentres) {
  struct Case {
    int dw, dh, sw, sh;
    float scale, ox, oy;
  };
  const Case cases[] = {
      {540, 1170, 1080, 2340, 0.5f, 0, 0},     // exact fit
      {1000, 1170, 1080, 2340, 0.5f, 230, 0},  // bars left and right
      {540, 2000, 1080, 2340, 0.5f, 0, 415},   // bars above and below
      {2160, 4680, 1080, 2340, 2.0f, 0, 0},    // a dense display scales up
      {768, 1024, 768, 1024, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    const auto b = FitScreen(c.dw, c.dh, c.sw, c.sh);
    EXPECT_FLOAT_EQ(b.scale, c.scale);
    EXPECT_FLOAT_EQ(b.offsetX, c.ox);
    EXPECT_FLOAT_EQ(b.offsetY, c.oy);
  }
  // Degenerate sizes do not divide by zero.
  EXPECT_FLOAT_EQ(FitScreen(0, 0, 1080, 2340).scale, 1.0f);
}

class PointerMapTest : public ::testing::Test {
 protected:
  PointerMapTest() {
    // A 1080x2340 screen in a 600x1170 window whose drawable is twice as dense:
    // scale 1, 60 px bars left and right.
    map.SetView(600, 1170, 1200, 2340, 1080, 2340);
  }
  std::optional<PointerEvent> Send(K kind, float x = 0, float y = 0, std::int64_t finger = 0, bool fromTouch = false) {
    RawPointer e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.finger = finger;
    e.fromTouch = fromTouch;
    return map.Translate(e);
  }
  PointerMap map;
};

TEST_F(PointerMapTest, MousePositionsBecomeScreenPixelsWithYUp) {
  auto down = Send(K::MouseDown, 30, 0);  // window (30, 0): drawable (60, 0) = screen left, top edge
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, T::Down);
  EXPECT_FLOAT_EQ(down->pos.x, 0);
  EXPECT_FLOAT_EQ(down->pos.y, 2340);
  auto move = Send(K::MouseMove, 300, 585);  // window centre = screen centre
  ASSERT_TRUE(move);
  EXPECT_EQ(move->type, T::Move);
  EXPECT_FLOAT_EQ(move->pos.x, 540);
  EXPECT_FLOAT_EQ(move->pos.y, 1170);
  auto up = Send(K::MouseUp, 570, 1170);  // right edge, bottom
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, T::Up);
  EXPECT_FLOAT_EQ(up->pos.x, 1080);
  EXPECT_FLOAT_EQ(up->pos.y, 0);
  EXPECT_FALSE(map.held());
}

TEST_F(PointerMapTest, FingersUseNormalisedWindowPositions) {
  auto down = Send(K::FingerDown, 0.5f, 0.25f, 7);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, T::Down);
  EXPECT_FLOAT_EQ(down->pos.x, 540);
  EXPECT_FLOAT_EQ(down->pos.y, 2340 * 0.75f);
}

TEST_F(PointerMapTest, OnlyTheFirstFingerAndNoMadeUpMouseEvents) {
  struct Step {
    K kind;
    std::int64_t finger;
    bool fromTouch;
    std::optional<T> expect;
  };
  const std::vector<Step> steps = {
      {K::FingerDown, 1, false, T::Down},      {K::MouseDown, 0, true, std::nullopt},  // the system's copy of the touch
      {K::FingerDown, 2, false, std::nullopt},                                         // a second finger
      {K::FingerMove, 2, false, std::nullopt}, {K::FingerMove, 1, false, T::Move},
      {K::MouseMove, 0, false, std::nullopt},  // a real mouse cannot take over
      {K::MouseDown, 0, false, std::nullopt},  {K::FingerUp, 2, false, std::nullopt},
      {K::FingerUp, 1, false, T::Up},          {K::MouseUp, 0, true, std::nullopt},
      {K::FingerMove, 1, false, std::nullopt},                                           // after lifting
      {K::FingerDown, 2, false, T::Down},                                                // the next first finger
      {K::FingerUp, 2, false, T::Up},          {K::MouseUp, 0, false, std::nullopt},     // a release without a press
      {K::MouseDown, 0, false, T::Down},       {K::FingerDown, 3, false, std::nullopt},  // the mouse holds the pointer
      {K::MouseUp, 0, false, T::Up},
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    const auto got = Send(s.kind, 0.5f, 0.5f, s.finger, s.fromTouch);
    ASSERT_EQ(got.has_value(), s.expect.has_value()) << "step " << k;
    if (got) {
      EXPECT_EQ(got->type, *s.expect) << "step " << k;
    }
  }
}

TEST_F(PointerMapTest, LosingFocusWhileHeldReleasesWhereThePointerWas) {
  EXPECT_FALSE(Send(K::FocusLost)) << "nothing held, nothing to release";
  Send(K::MouseDown, 300, 585);
  Send(K::MouseMove, 330, 585);
  auto up = Send(K::FocusLost);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, T::Up);
  EXPECT_FLOAT_EQ(up->pos.x, 600);
  EXPECT_FALSE(map.held());
  EXPECT_FALSE(Send(K::MouseUp, 330, 585)) << "the late release is not a second one";
}

}  // namespace
