// The game scene's interface: the HUD bars and the four panels.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/layouts.h"
#include "board/common_rq.h"
#include "common/common.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"
#include "ui/coin_balance.h"
#include "ui/found_progress.h"
#include "ui/game_face.h"
#include "ui/guide_panel.h"
#include "ui/hint_panel.h"
#include "ui/setting_panel.h"
#include "ui/ui_kit.h"

namespace {

namespace pal = ui::palette;
using eng::Vec2;

struct Metrics {
  float w = 0, h = 0, u = 0;
  float topBar = 0, botBar = 0;
  float cardW = 0;
  Vec2 centre;
};

Metrics Measure(eng::World& world) {
  Metrics m;
  m.w = static_cast<float>(world.screen().width);
  m.h = static_cast<float>(world.screen().height);
  m.u = ui::Unit(world);
  m.topBar = m.h - Common::GetTopYInGame();
  m.botBar = Common::GetBotYInGame();
  m.cardW = std::min(m.w * 0.88f, 640.0f * m.u);
  m.centre = {m.w * 0.5f, m.h * 0.5f};
  return m;
}

// Top bar: settings on the left, the level caption in the middle, the hint
// button with its coin on the right; the sliding text takes their place while
// a path is traced.
void BuildTopBar(eng::World& world, const Metrics& m, eng::Object* root, GameFace* face) {
  const float y = m.h - m.topBar * 0.5f;
  eng::UiRect* bar = eng::UiBox(world, "topBar", root, {m.w * 0.5f, y}, m.w, m.topBar, pal::bar, 0.0f, true);
  eng::Object* top = bar->object();
  const float edge = std::max(1.0f, 2.0f * m.u);
  eng::UiBox(world, "topBarEdge", top, {m.w * 0.5f, m.h - m.topBar + edge * 0.5f}, m.w, edge, pal::barEdge);

  const float side = m.topBar * 0.70f;
  const float margin = std::max(m.topBar * 0.22f, 14.0f * m.u);

  // Settings: a rounded square with three bars.
  const Vec2 sc{margin + side * 0.5f, y};
  eng::UiRect* set = eng::UiBox(world, "btnSetting", top, sc, side, side, pal::slate, side * 0.28f, true);
  face->btnSetting = set->object()->Add<eng::Button>();
  for (int k = -1; k <= 1; ++k)
    eng::UiBox(world, "bar", set->object(), {sc.x, sc.y + static_cast<float>(k) * side * 0.2f}, side * 0.52f,
               std::max(2.0f, side * 0.09f), pal::text, side * 0.045f);

  // Hint: a pill with a coin, the balance and a label. The balance is always
  // in view: a hint is paid from it and a reward lands in it.
  const float hw = side * 3.5f;
  const Vec2 hc{m.w - margin - hw * 0.5f, y};
  eng::UiRect* hint = eng::UiBox(world, "btnHint", top, hc, hw, side, pal::slate, side * 0.5f, true);
  face->btnHint = hint->object()->Add<eng::Button>();
  const float coinX = hc.x - hw * 0.5f + side * 0.5f;
  ui::Coin(world, hint->object(), {coinX, y}, side * 0.62f);
  eng::UiText* coins = eng::UiLabel(world, "txtCoinBalance", hint->object(), {coinX + side * 0.45f, y}, "",
                                    side * 0.44f, pal::text, true);
  coins->align = eng::Align::Left;
  eng::UiText* label = eng::UiLabel(world, "btnHintLabel", hint->object(), {hc.x + hw * 0.5f - side * 0.35f, y}, "HINT",
                                    side * 0.44f, pal::gold, true);
  label->align = eng::Align::Right;
  auto* balance = root->Add<CoinBalance>();
  balance->label = coins;
  balance->floatParent = root;
  balance->floatFrom = {coinX + side * 1.2f, y - side * 1.6f};
  balance->floatSize = side * 0.42f;
  balance->floatRise = side * 0.9f;

  face->txtDetail = eng::UiLabel(world, "txtDetail", top, {m.w * 0.5f, y}, "", m.topBar * 0.40f, pal::text, true);
  face->txtSlide = eng::UiLabel(world, "txtSlide", top, {m.w * 0.5f, y}, "", m.topBar * 0.50f, pal::gold, true);
  face->txtSlide->object()->SetActive(false);
  face->topBar = top;
}

void BuildBottomBar(eng::World& world, const Metrics& m, eng::Object* root) {
  eng::UiRect* bar =
      eng::UiBox(world, "bottomBar", root, {m.w * 0.5f, m.botBar * 0.5f}, m.w, m.botBar, pal::bar, 0.0f, true);
  const float edge = std::max(1.0f, 2.0f * m.u);
  eng::UiBox(world, "bottomBarEdge", bar->object(), {m.w * 0.5f, m.botBar - edge * 0.5f}, m.w, edge, pal::barEdge);
  // Progress through the level; a banner, where there is room for one,
  // covers the bar and this with it.
  eng::UiText* progress = eng::UiLabel(world, "txtProgress", bar->object(), {m.w * 0.5f, m.botBar * 0.5f}, "",
                                       m.botBar * 0.40f, pal::muted, true);
  root->Add<FoundProgress>()->label = progress;
}

// The cover shown while the board is built.
eng::Object* BuildCover(eng::World& world, const Metrics& m, eng::Object* root) {
  eng::UiRect* cover = eng::UiBox(world, "canvasReady", root, m.centre, m.w, m.h, pal::background, 0.0f, true);
  eng::Object* c = cover->object();
  const int level = std::clamp(Common::GetInt(CommonRQ::KEY_CURR_LEVEL), 0, CommonRQ::MAX_LEVEL - 1);
  const float u = m.u;
  eng::UiLabel(world, "coverLevel", c, {m.centre.x, m.centre.y + 70.0f * u}, "LEVEL " + std::to_string(level + 1),
               64.0f * u, pal::text, true);
  eng::UiLabel(world, "coverNote", c, {m.centre.x, m.centre.y - 10.0f * u}, "PREPARING THE BOARD", 28.0f * u,
               pal::muted);
  for (int k = -1; k <= 1; ++k) {
    eng::UiRect* dot =
        eng::UiBox(world, "coverDot", c, {m.centre.x + static_cast<float>(k) * 36.0f * u, m.centre.y - 80.0f * u},
                   16.0f * u, 16.0f * u, k == 0 ? pal::gold : pal::goldDeep);
    dot->shape = eng::Shape::Ellipse;
  }
  return c;
}

// A panel card and the reference points its contents are placed from.
struct Card {
  eng::Object* panel;
  eng::Object* card;
  float top;  // screen y of the card's upper edge
  float x;    // the card's centre line
};

Card OpenCard(eng::World& world, const Metrics& m, eng::Object* root, const std::string& name, float cardH) {
  eng::Object* panel = ui::Panel(world, name, root, m.cardW, cardH);
  return {panel, panel->child(0), m.centre.y + cardH * 0.5f, m.centre.x};
}

eng::Object* BuildHintPanel(eng::World& world, const Metrics& m, eng::Object* root) {
  const float u = m.u;
  const float cardH = 660.0f * u;
  const auto [panel, card, top, x] = OpenCard(world, m, root, "canvasHint", cardH);
  auto* hp = panel->Add<HintPanel>();
  hp->btnClose = ui::CornerClose(world, card, m.cardW, cardH, 72.0f * u);
  // The title sits below the close button's row, so a long one never runs
  // under it.
  hp->txtTitle =
      eng::UiLabel(world, "txtTitle", card, {x, top - 140.0f * u}, "", 38.0f * u, pal::gold, true, m.cardW - 60.0f * u);
  ui::Coin(world, card, {x, top - 265.0f * u}, 110.0f * u);
  // Wrapped text grows down from its first line.
  hp->txtContent = eng::UiLabel(world, "txtContent", card, {x, top - 385.0f * u}, "", 30.0f * u, pal::text, false,
                                m.cardW - 100.0f * u);
  hp->btnOK = ui::LabelButton(world, "btnOK", card, {x, top - cardH + 90.0f * u}, m.cardW * 0.6f, 96.0f * u, pal::green,
                              "OK", 40.0f * u);
  return panel;
}

eng::Object* BuildSettingPanel(eng::World& world, const Metrics& m, eng::Object* root) {
  const float u = m.u;
  const float cardH = 760.0f * u;
  const auto [panel, card, top, x] = OpenCard(world, m, root, "canvasSetting", cardH);
  auto* sp = panel->Add<SettingPanel>();
  eng::UiLabel(world, "settingTitle", card, {x, top - 80.0f * u}, "SETTINGS", 44.0f * u, pal::text, true);
  eng::UiLabel(world, "coinCaption", card, {x, top - 160.0f * u}, "YOUR COINS", 26.0f * u, pal::muted);
  const float pillW = m.cardW * 0.62f;
  const float pillH = 96.0f * u;
  const Vec2 pc{x, top - 235.0f * u};
  eng::UiBox(world, "coinPill", card, pc, pillW, pillH, pal::background, pillH * 0.5f);
  ui::Coin(world, card, {pc.x - pillW * 0.5f + pillH * 0.5f, pc.y}, pillH * 0.62f);
  sp->txtCoinNum =
      eng::UiLabel(world, "txtCoinNum", card, {pc.x + pillH * 0.25f, pc.y}, "", 46.0f * u, pal::gold, true);

  const float bw = m.cardW * 0.74f;
  const float bh = 92.0f * u;
  const float ts = 34.0f * u;
  sp->btnMoreCoin =
      ui::LabelButton(world, "btnMoreCoin", card, {x, top - 380.0f * u}, bw, bh, pal::green, "MORE COINS", ts);
  sp->btnHowToPlay =
      ui::LabelButton(world, "btnHowToPlay", card, {x, top - 500.0f * u}, bw, bh, pal::blue, "HOW TO PLAY", ts);
  sp->btnResetGame =
      ui::LabelButton(world, "btnResetGame", card, {x, top - 620.0f * u}, bw, bh, pal::red, "RESTART LEVEL", ts);
  sp->btnClose = ui::CornerClose(world, card, m.cardW, cardH, 72.0f * u);
  return panel;
}

// A few cells with a traced number, drawn with interface shapes.
void BuildGuideExample(eng::World& world, eng::Object* card, Vec2 centre, float u) {
  constexpr eng::Color kSeeThroughCell{96, 118, 170, 72};
  constexpr int kRows = 3;
  constexpr int kCols = 4;
  const char* digits[kRows] = {"4185", "3729", "6054"};
  const int path[][2] = {{0, 0}, {1, 1}, {1, 2}, {0, 3}};  // spells 4 7 2 5
  const float pitch = 100.0f * u;
  const float cell = 86.0f * u;
  auto at = [&](int i, int j) {
    return Vec2{centre.x + (static_cast<float>(j) - (kCols - 1) * 0.5f) * pitch,
                centre.y - (static_cast<float>(i) - (kRows - 1) * 0.5f) * pitch};
  };
  // The trail first, under see-through cells, as the board draws a found path.
  const eng::Color trail = pal::trail;
  for (std::size_t k = 0; k + 1 < std::size(path); ++k) {
    const Vec2 a = at(path[k][0], path[k][1]);
    const Vec2 b = at(path[k + 1][0], path[k + 1][1]);
    // Dots close enough to read as one stroke; diagonals need no rotation.
    const float size = 30.0f * u;
    const int dots = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / (size * 0.15f)));
    for (int d = 0; d <= dots; ++d) {
      const float t = static_cast<float>(d) / static_cast<float>(dots);
      eng::UiRect* dot =
          eng::UiBox(world, "exampleTrail", card, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, size, size, trail);
      dot->shape = eng::Shape::Ellipse;
    }
  }
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kCols; ++j)
      eng::UiBox(world, "exampleCell", card, at(i, j), cell, cell, kSeeThroughCell, 16.0f * u);
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kCols; ++j)
      eng::UiLabel(world, "exampleDigit", card, at(i, j), std::string(1, digits[i][j]), 44.0f * u, pal::text, true);
}

eng::Object* BuildGuidePanel(eng::World& world, const Metrics& m, eng::Object* root) {
  const float u = m.u;
  const float cardH = 900.0f * u;
  const auto [panel, card, top, x] = OpenCard(world, m, root, "canvasGuide", cardH);
  auto* gp = panel->Add<GuidePanel>();
  eng::UiLabel(world, "guideTitle", card, {x, top - 80.0f * u}, "HOW TO PLAY", 44.0f * u, pal::text, true);
  // The number to find, shown as the game shows its targets.
  eng::UiBox(world, "exampleTag", card, {x, top - 172.0f * u}, 170.0f * u, 60.0f * u, pal::slate, 30.0f * u);
  eng::UiLabel(world, "exampleTarget", card, {x, top - 172.0f * u}, "4725", 36.0f * u, pal::text, true);
  BuildGuideExample(world, card, {x, top - 370.0f * u}, u);
  const char* lines[] = {
      "DRAG ACROSS TOUCHING DIGITS.",
      "SPELL EACH NUMBER ABOVE THE GRID.",
      "STUCK? A HINT SHOWS ONE PATH.",
  };
  float y = top - 585.0f * u;
  for (const char* line : lines) {
    eng::UiLabel(world, "guideLine", card, {x, y}, line, 28.0f * u, pal::muted, false, m.cardW - 60.0f * u);
    y -= 62.0f * u;
  }
  gp->btnClose = ui::LabelButton(world, "btnClose", card, {x, top - cardH + 90.0f * u}, m.cardW * 0.6f, 96.0f * u,
                                 pal::green, "GOT IT", 38.0f * u);
  return panel;
}

eng::Object* BuildLevelDonePanel(eng::World& world, const Metrics& m, eng::Object* root, GameFace* face) {
  const float u = m.u;
  const float cardH = 700.0f * u;
  const auto [panel, card, top, x] = OpenCard(world, m, root, "canvasSS", cardH);
  // Three coins in an arc over the title.
  for (int k = -1; k <= 1; ++k) {
    const float d = (k == 0 ? 96.0f : 72.0f) * u;
    ui::Coin(world, card, {x + static_cast<float>(k) * 110.0f * u, top - (k == 0 ? 110.0f : 130.0f) * u}, d);
  }
  eng::UiLabel(world, "doneTitle", card, {x, top - 240.0f * u}, "WELL DONE!", 52.0f * u, pal::gold, true);
  face->txtContent = eng::UiLabel(world, "txtContent", card, {x, top - 340.0f * u}, "", 30.0f * u, pal::text, false,
                                  m.cardW - 70.0f * u);
  auto* next = ui::LabelButton(world, "btnNext", card, {x, top - cardH + 200.0f * u}, m.cardW * 0.7f, 100.0f * u,
                               pal::green, "NEXT LEVEL", 40.0f * u);
  next->AddListener([face] { face->BtnNext(); });
  auto* rate = ui::LabelButton(world, "btnRate", card, {x, top - cardH + 84.0f * u}, m.cardW * 0.46f, 76.0f * u,
                               pal::slate, "RATE US", 30.0f * u);
  rate->AddListener([face] { face->BtnRate(); });
  return panel;
}

}  // namespace

GameFace* BuildHudLayout(eng::World& world) {
  const Metrics m = Measure(world);
  // The HUD behaviour sits on an object that stays active all scene, so its
  // timed steps always finish.
  eng::Object* hud = world.CreateObject("GameFace");
  auto* face = hud->Add<GameFace>();
  BuildTopBar(world, m, hud, face);
  BuildBottomBar(world, m, hud);

  // Panels and the cover draw over the HUD.
  eng::Object* panels = world.CreateObject("Panels");
  panels->Add<eng::UiLayer>()->layer = 1;
  face->canvasSS = BuildLevelDonePanel(world, m, panels, face);
  face->canvasHint = BuildHintPanel(world, m, panels);
  face->canvasSetting = BuildSettingPanel(world, m, panels);
  face->canvasGuide = BuildGuidePanel(world, m, panels);
  face->canvasReady = BuildCover(world, m, panels);

  for (eng::Object* p : {face->canvasSS, face->canvasHint, face->canvasSetting, face->canvasGuide}) p->SetActive(false);
  face->topBar->SetActive(false);
  return face;
}
