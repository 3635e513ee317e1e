// The interface order is kept between pointer events; every change to the
// tree must still show in what the pointer reaches and what is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "frontend/posix/local_platform.h"

namespace {

constexpr eng::Vec2 kPoint{500, 500};

// The roots are made in the order low, high, side, and with equal layers a later root is expected
// on top. So high wins at kPoint, where low has the same centre, and side stays clear of that
// point.
struct Stack {
  eng::LocalPlatform services{"/nonexistent", "/nonexistent", 7};
  // Built from services.platform(), so services must stay declared above it: members are built in
  // this order and torn down in reverse.
  eng::World world{services.platform(), eng::ScreenInfo{1080, 2340, 420}};
  eng::Object* low = nullptr;
  eng::Object* high = nullptr;
  eng::Object* side = nullptr;  // a root elsewhere on screen

  eng::Object* Panel(const std::string& name, eng::Vec2 at, eng::Object* parent = nullptr) {
    eng::Object* o = world.CreateObject(name, parent);
    o->SetPosition(at);
    o->Add<eng::UiRect>()->width = 200;
    o->Add<eng::Button>();
    return o;
  }

  Stack() {
    low = Panel("low", kPoint);
    high = Panel("high", kPoint);
    side = Panel("side", {100, 2000});
  }

  std::string Top() const {
    const eng::Object* o = world.UiObjectAt(kPoint);
    return o ? o->name() : "-";
  }
  // The interface rects as drawn, bottom first, by their centre's x.
  std::vector<float> DrawnXs() const {
    eng::DrawList list;
    world.BuildDrawList(list);
    std::vector<float> xs;
    for (const auto& d : list.items) xs.push_back(d.a.x);
    return xs;
  }
};

TEST(UiOrder, FollowsEveryChangeAfterTheFirstQuery) {
  struct Case {
    const char* what;
    std::function<void(Stack&)> change;
    const char* top;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Stack&) {}, "high"},
      {"a layer set after the order was made", [](Stack& s) { s.low->Add<eng::UiLayer>()->layer = 1; }, "low"},
      {"a layer changed in place",
       [](Stack& s) {
         auto* l = s.low->Add<eng::UiLayer>();
         (void)s.Top();
         // The query just before has the order made with the layer's starting value, so this bare
         // assignment is the only change left to notice.
         l->layer = 2;
       },
       "low"},
      {"a new root", [](Stack& s) { s.Panel("newer", kPoint); }, "newer"},
      {"the top root hidden", [](Stack& s) { s.high->SetActive(false); }, "low"},
      {"hidden and shown again",
       [](Stack& s) {
         s.high->SetActive(false);
         (void)s.Top();
         s.high->SetActive(true);
       },
       "high"},
      {"the lower root moved under the top one",
       [](Stack& s) {
         s.low->SetParent(s.high);
         s.low->SetPosition(kPoint);
       },
       "low"},
      {"the top root moved under the side root",
       [](Stack& s) {
         // Side is the last root, so high as its child still comes after low.
         s.high->SetParent(s.side);
         s.high->SetPosition(kPoint);
       },
       "high"},
      {"the top root destroyed",
       [](Stack& s) {
         s.world.Destroy(s.high);
         // This frame collects the destroyed object; the next case runs none and expects the same
         // answer straight away.
         s.world.Frame(1.0 / 60.0);
       },
       "low"},
      {"destroyed, not yet collected", [](Stack& s) { s.world.Destroy(s.high); }, "low"},
      {"a rect added to a plain object",
       [](Stack& s) {
         // During the query the object is in the tree without a rect, so the components added
         // afterwards have to bring it into the order.
         eng::Object* o = s.world.CreateObject("plain");
         (void)s.Top();
         o->SetPosition(kPoint);
         o->Add<eng::UiRect>();
         o->Add<eng::Button>();
       },
       "plain"},
      {"a child over the top root", [](Stack& s) { s.Panel("child", kPoint, s.high); }, "child"},
      {"a shown child of a hidden root",
       [](Stack& s) {
         s.Panel("child", kPoint, s.high);
         // Only the root is switched off; the child has to go with it, or it would be found on
         // top.
         s.high->SetActive(false);
       },
       "low"},
  };
  for (const Case& c : cases) {
    Stack s;
    // Besides checking the start, this makes the first query, so that each change meets an order
    // already made.
    ASSERT_EQ(s.Top(), "high");
    c.change(s);
    EXPECT_EQ(s.Top(), c.top) << c.what;
    const eng::Object* b = s.world.FindActiveButton(c.top);
    EXPECT_TRUE(b && b->name() == c.top) << c.what;
  }
}

TEST(UiOrder, DrawnInTheSameOrderAsTheyAreReached) {
  Stack s;
  s.side->SetPosition({300, 2000});
  EXPECT_EQ(s.DrawnXs(), (std::vector<float>{500, 500, 300}));
  // Layer 1 lifts low above both other roots: low, high, side becomes high, side, low.
  s.low->Add<eng::UiLayer>()->layer = 1;
  // Moved off 500 so that its x tells it from high.
  s.low->SetPosition({400, 500});
  EXPECT_EQ(s.DrawnXs(), (std::vector<float>{500, 300, 400}));
  s.side->SetActive(false);
  EXPECT_EQ(s.DrawnXs(), (std::vector<float>{500, 400}));
}

}  // namespace
