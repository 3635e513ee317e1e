// The HUD and panel layout on every device profile we ship for: bars of the
// right height with their contents inside, cards on screen, every button
// reachable by a press on its centre, text big enough to read.
#include <functional>
#include <ostream>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace {

struct Profile {
  int w, h;
  float dpi;
};

void PrintTo(const Profile& p, std::ostream* os) { *os << p.w << "x" << p.h << " at " << p.dpi << " dpi"; }

struct Box {
  float l, r, b, t;
};

Box BoxOf(const eng::Object* o) {
  const eng::UiRect* r = o->Get<eng::UiRect>();
  const eng::Vec2 c = o->position();
  const eng::Vec2 s = o->lossyScale();
  const float hw = r->width * s.x * 0.5f, hh = r->height * s.y * 0.5f;
  return {c.x - hw, c.x + hw, c.y - hh, c.y + hh};
}

bool Inside(const Box& in, const Box& out, float slack = 0.5f) {
  return in.l >= out.l - slack && in.r <= out.r + slack && in.b >= out.b - slack && in.t <= out.t + slack;
}

bool Overlap(const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t; }

void Walk(eng::Object* o, const std::function<void(eng::Object*)>& fn) {
  fn(o);
  for (eng::Object* c : o->children()) Walk(c, fn);
}

eng::Object* ButtonOf(eng::Object* o) {
  for (; o; o = o->parent())
    if (o->Get<eng::Button>()) return o;
  return nullptr;
}

class Layout : public UiTest, public ::testing::WithParamInterface<Profile> {
 protected:
  void SetUp() override {
    const Profile& p = GetParam();
    MakeWorld("123,4567", p.w, p.h);
    tw = std::make_unique<TestWorld>(p.w, p.h, p.dpi, 1, root);
    Boot();
    tw->BuildGame();
    ASSERT_NE(Face(), nullptr);
    ASSERT_TRUE(Board() && Board()->built);
  }
  float W_() { return static_cast<float>(GetParam().w); }
  float H_() { return static_cast<float>(GetParam().h); }

  // Every text under `root` is at least as big as the smallest label text a
  // phone shows (11 density-independent pixels, 160 to the inch), and never
  // tiny against the screen.
  void ExpectReadable(eng::Object* root) {
    const float dpi = GetParam().dpi;
    Walk(root, [&](eng::Object* o) {
      if (const auto* t = o->Get<eng::UiText>()) {
        SCOPED_TRACE(o->name());
        EXPECT_GE(t->size, 11.0f * dpi / 160.0f);
        EXPECT_GE(t->size, H_() * 0.012f);
      }
    });
  }

  // A press on the centre of every button of `root` lands on that button.
  void ExpectButtonsReachable(eng::Object* root) {
    Walk(root, [&](eng::Object* o) {
      if (!o->Get<eng::Button>() || !o->activeInHierarchy()) return;
      SCOPED_TRACE(o->name());
      EXPECT_EQ(ButtonOf(W().UiObjectAt(o->position())), o);
      EXPECT_EQ(W().FindActiveButton(o->name()), o);
    });
  }
};

TEST_P(Layout, BarsHaveTheirHeightsAndKeepTheirContentsInside) {
  const float tb = H_() / 1334.0f * 78.0f;
  const float bb = H_() / 1334.0f * 74.0f;
  const Box top = BoxOf(Face()->topBar);
  EXPECT_NEAR(top.t, H_(), 0.5f);
  EXPECT_NEAR(top.t - top.b, tb, 0.5f);
  EXPECT_NEAR(top.l, 0.0f, 0.5f);
  EXPECT_NEAR(top.r, W_(), 0.5f);
  Walk(Face()->topBar, [&](eng::Object* o) {
    SCOPED_TRACE(o->name());
    if (o->Get<eng::UiRect>()) {
      EXPECT_TRUE(Inside(BoxOf(o), top));
    }
    if (const auto* t = o->Get<eng::UiText>()) {
      EXPECT_LT(t->size, tb * 0.8f);
      EXPECT_TRUE(Inside(
          {o->position().x, o->position().x, o->position().y - t->size * 0.5f, o->position().y + t->size * 0.5f}, top));
    }
  });
  eng::Object* bottom = W().Find("bottomBar");
  ASSERT_NE(bottom, nullptr);
  const Box bot = BoxOf(bottom);
  EXPECT_NEAR(bot.b, 0.0f, 0.5f);
  EXPECT_NEAR(bot.t - bot.b, bb, 0.5f);
  // The board lies between the bars.
  EXPECT_LT(Board()->gridTopY, top.b + 0.5f);

  // The two buttons sit apart, with the caption between them.
  const Box set = BoxOf(Face()->btnSetting->object());
  const Box hint = BoxOf(Face()->btnHint->object());
  EXPECT_FALSE(Overlap(set, hint));
  EXPECT_LT(set.r, W_() * 0.5f);
  EXPECT_GT(hint.l, W_() * 0.5f);
  EXPECT_NEAR(Face()->txtDetail->object()->position().x, W_() * 0.5f, 0.5f);
  EXPECT_EQ(Face()->txtSlide->object()->position(), Face()->txtDetail->object()->position());
  ExpectButtonsReachable(Face()->topBar);
  ExpectReadable(Face()->topBar);
}

TEST_P(Layout, HintButtonCarriesACoinThatLetsPressesThrough) {
  eng::Object* hint = Face()->btnHint->object();
  int coins = 0;
  Walk(hint, [&](eng::Object* o) {
    const auto* r = o->Get<eng::UiRect>();
    if (!r || o == hint) return;
    EXPECT_FALSE(r->blocksPointer) << o->name();
    if (r->shape == eng::Shape::Ellipse) {
      ++coins;
      EXPECT_EQ(ButtonOf(W().UiObjectAt(o->position())), hint);
    }
  });
  EXPECT_GT(coins, 0);
}

TEST_P(Layout, PanelsAreCardsOverABackdropThatCoversTheScreen) {
  const Box screen{0, W_(), 0, H_()};
  for (eng::Object* panel : {Face()->canvasSS, Face()->canvasHint, Face()->canvasSetting, Face()->canvasGuide}) {
    SCOPED_TRACE(panel->name());
    // Filled as the game would fill them, so the texts are real.
    panel->SetActive(true);
    tw->Frames(1);
    const auto* back = panel->Get<eng::UiRect>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->blocksPointer);
    EXPECT_TRUE(Inside(screen, BoxOf(panel)));
    eng::Object* card = panel->child(0);
    ASSERT_NE(card, nullptr);
    const Box cb = BoxOf(card);
    EXPECT_TRUE(Inside(cb, {W_() * 0.04f, W_() * 0.96f, H_() * 0.04f, H_() * 0.96f}));
    EXPECT_NEAR((cb.l + cb.r) * 0.5f, W_() * 0.5f, 0.5f);
    std::vector<Box> buttons;
    Walk(card, [&](eng::Object* o) {
      SCOPED_TRACE(o->name());
      if (o != card && o->Get<eng::UiRect>()) {
        EXPECT_TRUE(Inside(BoxOf(o), cb));
      }
      if (const auto* t = o->Get<eng::UiText>(); t && t->wrapWidth > 0) {
        EXPECT_LE(t->wrapWidth, cb.r - cb.l);
      }
      if (o->Get<eng::Button>()) {
        for (const Box& b : buttons) EXPECT_FALSE(Overlap(b, BoxOf(o)));
        buttons.push_back(BoxOf(o));
      }
    });
    EXPECT_FALSE(buttons.empty());
    ExpectButtonsReachable(panel);
    ExpectReadable(panel);
    // Beneath it nothing of the HUD can be pressed.
    EXPECT_EQ(ButtonOf(W().UiObjectAt(Face()->btnHint->object()->position())), nullptr);
    panel->SetActive(false);
  }
}

TEST_P(Layout, CoverHidesEverythingWhileTheBoardBuilds) {
  // A fresh load: the cover is up and swallows presses everywhere.
  W().LoadSceneNow("GameScene");
  eng::Object* cover = Face()->canvasReady;
  ASSERT_TRUE(Shown(cover));
  EXPECT_TRUE(cover->Get<eng::UiRect>()->blocksPointer);
  EXPECT_EQ(cover->Get<eng::UiRect>()->color.a, 255);
  EXPECT_TRUE(Inside({0, W_(), 0, H_()}, BoxOf(cover)));
  EXPECT_EQ(W().UiObjectAt({W_() * 0.5f, H_() * 0.5f}), cover);
  ExpectReadable(cover);
}

INSTANTIATE_TEST_SUITE_P(Devices, Layout,
                         ::testing::Values(Profile{1080, 2340, 420}, Profile{1080, 1920, 480}, Profile{1440, 3200, 560},
                                           Profile{768, 1024, 160}, Profile{1536, 2048, 320}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Screens small for their density: the grown press areas of the panels'
// stacked buttons overlap, and the top bar is short and narrow.
class CrowdedLayout : public Layout {};

TEST_P(CrowdedLayout, EveryButtonTakesAPressOnItsArt) {
  ExpectButtonsReachable(Face()->topBar);
  for (eng::Object* panel : {Face()->canvasSS, Face()->canvasHint, Face()->canvasSetting, Face()->canvasGuide}) {
    SCOPED_TRACE(panel->name());
    panel->SetActive(true);
    tw->Frames(1);
    ExpectButtonsReachable(panel);
    panel->SetActive(false);
  }
}

TEST_P(CrowdedLayout, CaptionKeepsClearOfTheFoundCount) {
  // The longest caption and count never run into each other; a bold digit
  // or capital is at least half an em wide.
  const eng::Object* count = W().Find("txtProgress");
  ASSERT_NE(count, nullptr);
  const eng::UiText* cap = Face()->txtDetail;
  const eng::UiText* cnt = count->Get<eng::UiText>();
  if (cnt->align == eng::Align::Right) {
    const float capRight = cap->object()->position().x + 0.5f * 0.5f * 10.0f * cap->size;
    const float countLeft = count->position().x - 0.5f * 13.0f * cnt->size;
    EXPECT_LT(capRight, countLeft);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, CrowdedLayout,
                         ::testing::Values(Profile{480, 800, 480}, Profile{720, 1280, 480}, Profile{2340, 1080, 420}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
