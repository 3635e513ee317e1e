// The game scene's interface: the HUD bars and the four panels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/layouts.h"
#include "board/common_rq.h"
#include "board/trail_look.h"
#include "common/common.h"
#include "common/options.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"
#include "ui/coin_balance.h"
#include "ui/found_progress.h"
#include "ui/game_face.h"
#include "ui/guide_panel.h"
#include "ui/hint_panel.h"
#include "ui/level_error_panel.h"
#include "ui/option_switch.h"
#include "ui/panel_motion.h"
#include "ui/save_notice.h"
#include "ui/setting_panel.h"
#include "ui/ui_kit.h"

namespace {

namespace pal = ui::palette;
using eng::Vec2;

struct Metrics {
  float w = 0, h = 0, u = 0;
  float topBar = 0, botBar = 0;
  float cardW = 0;
  float dp = 0;     // pixels per density-independent pixel
  float touch = 0;  // the least a button's press area spans, in pixels
  float touchGap = 0;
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
  m.dp = eng::PixelsPerDp(world.screen());
  m.touch = world.minTouchSize();
  m.touchGap = std::max(2.0f, 4.0f * m.u);
  return m;
}

// A button in a card's column: how far below the card's top its centre is,
// and how high it is drawn.
struct Row {
  float offset;
  float height;
};

// Moves each button of a column down as far as it takes for its press area
// (its art, or the minimum touch size on a small or dense screen) to clear
// the one above; returns how far the last one moved, which the card grows
// by. On the screens the layout was drawn for, nothing moves. `touch` is
// the press size the column is spread for.
float SpreadColumn(const Metrics& m, std::vector<Row>& rows, float touch) {
  float moved = 0.0f;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const float need = (std::max(rows[k - 1].height, touch) + std::max(rows[k].height, touch)) * 0.5f + m.touchGap;
    moved = std::max(moved, rows[k - 1].offset + need - rows[k].offset);
    rows[k].offset = std::max(rows[k].offset, rows[k - 1].offset + need);
  }
  return moved;
}

// SpreadColumn for a card drawn designH high; where the screen cannot hold
// the column at the full touch size, the largest size that fits is used,
// and `touch` says which (the buttons' press areas are then held to it).
float SpreadColumn(const Metrics& m, std::vector<Row>& rows, float designH, float& touch) {
  const std::vector<Row> design = rows;
  auto fits = [&](float t) {
    rows = design;
    const float cardH = designH + SpreadColumn(m, rows, t);
    const float cardTop = (m.h + cardH) * 0.5f;
    return cardH <= m.h && cardTop - rows.front().offset + t * 0.5f <= m.h &&
           cardTop - rows.back().offset - t * 0.5f >= 0.0f;
  };
  touch = m.touch;
  if (!fits(touch)) {
    float lo = 0.0f, hi = m.touch;
    for (const Row& r : design) lo = std::max(lo, r.height);
    for (int k = 0; k < 24; ++k) {
      const float mid = (lo + hi) * 0.5f;
      (fits(mid) ? lo : hi) = mid;
    }
    touch = lo;
  }
  rows = design;
  return SpreadColumn(m, rows, touch);
}

// Holds the press areas of the buttons on a card to the column's touch size
// where that is below the screen's minimum.
void LimitTouch(const Metrics& m, eng::Object* card, float touch) {
  if (touch >= m.touch) return;
  if (eng::Button* b = card->Get<eng::Button>()) b->touchLimit = touch;
  for (eng::Object* c : card->children()) LimitTouch(m, c, touch);
}

// The screen y of a button drawn at a height above its card's lower edge,
// unless the column had to spread.
float FromBottom(float top, float cardH, float moved, float above, const Row& row) {
  return moved > 0.0f ? top - row.offset : top - cardH + above;
}

// The top bar's line, button size and side margin, shared by its parts.
struct TopBarRow {
  float y;
  float side;
  float margin;
};

// Settings: a rounded square with three bars. Returns the right edge of its
// press area, which a narrow screen with a large touch size widens past its
// art.
float BuildSettingButton(eng::World& world, const Metrics& m, const TopBarRow& r, eng::Object* top, GameFace* face) {
  const Vec2 sc{r.margin + r.side * 0.5f, r.y};
  eng::UiRect* set = eng::UiBox(world, "btnSetting", top, sc, r.side, r.side, pal::slate, r.side * 0.28f, true);
  face->btnSetting = set->object()->Add<eng::Button>();
  for (int k = -1; k <= 1; ++k)
    eng::UiBox(world, "bar", set->object(), {sc.x, sc.y + static_cast<float>(k) * r.side * 0.2f}, r.side * 0.52f,
               std::max(2.0f, r.side * 0.09f), pal::text, r.side * 0.045f);
  const float setPress = std::max(r.side, m.touch);
  return std::max(sc.x - setPress * 0.5f, 0.0f) + setPress;
}

// Where the hint pill lies: its centre and its width.
struct Pill {
  Vec2 centre;
  float width;
};

// Hint: a pill with a coin, the balance and a label. The balance is always
// in view: a hint is paid from it and a reward lands in it. The pill stops
// short of the settings button's press area (setRight).
Pill BuildHintButton(eng::World& world, const Metrics& m, const TopBarRow& r, float setRight, eng::Object* root,
                     eng::Object* top, GameFace* face) {
  const float side = r.side;
  const float hw = std::min(side * 3.5f, m.w - r.margin - setRight - m.touchGap);
  const Vec2 hc{m.w - r.margin - hw * 0.5f, r.y};
  eng::UiRect* hint = eng::UiBox(world, "btnHint", top, hc, hw, side, pal::slate, side * 0.5f, true);
  face->btnHint = hint->object()->Add<eng::Button>();
  const float coinX = hc.x - hw * 0.5f + side * 0.5f;
  ui::Coin(world, hint->object(), {coinX, r.y}, side * 0.62f);
  eng::UiText* coins = eng::UiLabel(world, "txtCoinBalance", hint->object(), {coinX + side * 0.45f, r.y}, "",
                                    side * 0.44f, pal::text, true);
  coins->align = eng::Align::Left;
  eng::UiText* label = eng::UiLabel(world, "btnHintLabel", hint->object(), {hc.x + hw * 0.5f - side * 0.35f, r.y},
                                    "HINT", side * 0.44f, pal::gold, true);
  label->align = eng::Align::Right;
  auto* balance = root->Add<CoinBalance>();
  balance->label = coins;
  balance->floatParent = root;
  balance->floatFrom = {coinX + side * 1.2f, r.y - side * 1.6f};
  balance->floatSize = side * 0.42f;
  balance->floatRise = side * 0.9f;
  // From the balance's left edge to just short of the label's ink: the label
  // is four bold capitals about 2.35 of its size wide.
  balance->maxWidth = (hc.x + hw * 0.5f - side * 0.35f - 2.35f * side * 0.44f) - (coinX + side * 0.45f) - side * 0.12f;
  return {hc, hw};
}

// The caption with the count of found numbers: the bottom bar is where a
// banner goes, and the count must stay in view. Stacked where the bar is
// tall enough for both at a readable size, else side by side (a short
// landscape bar). With them the sliding text and the "not saved" note.
void BuildCaption(eng::World& world, const Metrics& m, const TopBarRow& r, float setRight, const Pill& hint,
                  eng::Object* root, eng::Object* top, GameFace* face) {
  const float countSize = std::max(m.topBar * 0.22f, 11.5f * eng::PixelsPerDp(world.screen()));
  const bool stacked = countSize <= m.topBar * 0.31f;
  float capSize = stacked ? m.topBar * 0.36f : std::max(m.topBar * 0.40f, countSize * 1.15f);
  const float capY = stacked ? r.y + m.topBar * 0.13f : r.y;
  float sideCount = countSize;
  const float hintLeft = hint.centre.x - hint.width * 0.5f;
  if (!stacked) {
    // The widest caption and count, in ems of the bold face ("LEVEL 1001",
    // "16 / 16 FOUND"), must fit between the caption's centre and the count's
    // right edge; on a bar too narrow for them both shrink alike.
    const float room = (hintLeft - r.margin) - m.w * 0.5f - r.margin;
    const float need = 0.5f * 5.9f * capSize + 7.0f * countSize;
    const float fit = std::min(1.0f, room / need);
    capSize *= fit;
    sideCount *= fit;
  }
  face->txtDetail = eng::UiLabel(world, "txtDetail", top, {m.w * 0.5f, capY}, "", capSize, pal::text, true);
  face->txtSlide = eng::UiLabel(world, "txtSlide", top, {m.w * 0.5f, capY}, "", capSize * 1.17f, pal::gold, true);
  // Side by side it sits just left of the hint pill, clear of a long trace.
  const Vec2 countAt = stacked ? Vec2{m.w * 0.5f, r.y - m.topBar * 0.27f} : Vec2{hintLeft - r.margin, r.y};
  eng::UiText* progress = eng::UiLabel(world, "txtProgress", top, countAt, "", sideCount, pal::muted, true);
  if (!stacked) progress->align = eng::Align::Right;
  root->Add<FoundProgress>()->label = progress;
  // Not saved: a quiet word just right of the settings button, on the count's
  // line; hidden with the caption while a path is traced.
  const float noteY = stacked ? countAt.y : r.y;
  eng::UiText* notSaved =
      eng::UiLabel(world, "txtNotSaved", face->txtDetail->object(), {setRight + m.touchGap + r.margin * 0.5f, noteY},
                   "NOT SAVED", countSize, pal::gold);
  notSaved->align = eng::Align::Left;
  notSaved->object()->SetActive(false);
  root->Add<SaveNotice>()->label = notSaved;
}

// Top bar: settings on the left, the level caption in the middle, the hint
// button with its coin on the right; the sliding text takes their place while
// a path is traced.
void BuildTopBar(eng::World& world, const Metrics& m, eng::Object* root, GameFace* face) {
  const TopBarRow r{m.h - m.topBar * 0.5f, m.topBar * 0.70f, std::max(m.topBar * 0.22f, 14.0f * m.u)};
  eng::UiRect* bar = eng::UiBox(world, "topBar", root, {m.w * 0.5f, r.y}, m.w, m.topBar, pal::bar, 0.0f, true);
  eng::Object* top = bar->object();
  const float edge = std::max(1.0f, 2.0f * m.u);
  eng::UiBox(world, "topBarEdge", top, {m.w * 0.5f, m.h - m.topBar + edge * 0.5f}, m.w, edge, pal::barEdge);

  const float setRight = BuildSettingButton(world, m, r, top, face);
  const Pill hint = BuildHintButton(world, m, r, setRight, root, top, face);
  BuildCaption(world, m, r, setRight, hint, root, top, face);
  face->txtSlide->object()->SetActive(false);
  face->topBar = top;
}

void BuildBottomBar(eng::World& world, const Metrics& m, eng::Object* root) {
  eng::UiRect* bar =
      eng::UiBox(world, "bottomBar", root, {m.w * 0.5f, m.botBar * 0.5f}, m.w, m.botBar, pal::bar, 0.0f, true);
  const float edge = std::max(1.0f, 2.0f * m.u);
  eng::UiBox(world, "bottomBarEdge", bar->object(), {m.w * 0.5f, m.botBar - edge * 0.5f}, m.w, edge, pal::barEdge);
}

// The cover shown while the board is built: the bare background, for the
// fifth of a second the build waits; the board then fades in from it.
eng::Object* BuildCover(eng::World& world, const Metrics& m, eng::Object* root) {
  return eng::UiBox(world, "canvasReady", root, m.centre, m.w, m.h, pal::background, 0.0f, true)->object();
}

// What fades the board in once the cover goes: drawn only, never in the way
// of a press.
eng::Object* BuildVeil(eng::World& world, const Metrics& m, eng::Object* root) {
  eng::Object* veil = eng::UiBox(world, "boardVeil", root, m.centre, m.w, m.h, pal::background)->object();
  veil->SetActive(false);
  return veil;
}

// A row of the settings panel with a label and an on/off track.
void BuildSwitch(eng::World& world, eng::Object* card, const std::string& name, const std::string& label, Vec2 c,
                 float w, float h, float textSize, std::function<bool()> get, std::function<void(bool)> set) {
  eng::UiRect* row = eng::UiBox(world, name, card, c, w, h, pal::slate, h * 0.5f, true);
  auto* sw = row->object()->Add<OptionSwitch>();
  sw->button = row->object()->Add<eng::Button>();
  eng::UiText* t = eng::UiLabel(world, name + "Label", row->object(), {c.x - w * 0.5f + h * 0.45f, c.y}, label,
                                textSize, pal::text, true);
  t->align = eng::Align::Left;
  const float tw = h * 1.3f;
  const float th = h * 0.62f;
  const Vec2 tc{c.x + w * 0.5f - h * 0.3f - tw * 0.5f, c.y};
  sw->track = eng::UiBox(world, name + "Track", row->object(), tc, tw, th, pal::background, th * 0.5f);
  sw->track->outline = pal::cardEdge;
  sw->track->outlineWidth = std::max(1.0f, th * 0.06f);
  const float kd = th * 0.78f;
  eng::UiRect* knob =
      eng::UiBox(world, name + "Knob", row->object(), {tc.x - tw * 0.5f + th * 0.5f, c.y}, kd, kd, pal::text);
  knob->shape = eng::Shape::Ellipse;
  sw->knob = knob->object();
  sw->knobTravel = tw - th;
  sw->get = std::move(get);
  sw->set = std::move(set);
  sw->Show();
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
  std::vector<Row> column{{0.85f * 72.0f * u, 72.0f * u}, {570.0f * u, 96.0f * u}};  // close, OK
  float touch = 0.0f;
  const float moved = SpreadColumn(m, column, 660.0f * u, touch);
  const float cardH = 660.0f * u + moved;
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
  hp->btnOK = ui::LabelButton(world, "btnOK", card, {x, FromBottom(top, cardH, moved, 90.0f * u, column[1])},
                              m.cardW * 0.6f, 96.0f * u, pal::green, "OK", 40.0f * u);
  LimitTouch(m, card, touch);
  return panel;
}

eng::Object* BuildSettingPanel(eng::World& world, const Metrics& m, eng::Object* root) {
  const float u = m.u;
  const float bh = 92.0f * u;
  // Close, more coins, how to play, restart, the two switches.
  std::vector<Row> column{{0.85f * 72.0f * u, 72.0f * u}, {380.0f * u, bh},       {500.0f * u, bh}, {620.0f * u, bh},
                          {745.0f * u, bh * 0.9f},        {860.0f * u, bh * 0.9f}};
  float touch = 0.0f;
  const float cardH = 960.0f * u + SpreadColumn(m, column, 960.0f * u, touch);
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
  const float ts = 34.0f * u;
  sp->btnMoreCoin =
      ui::LabelButton(world, "btnMoreCoin", card, {x, top - column[1].offset}, bw, bh, pal::green, "MORE COINS", ts);
  sp->btnHowToPlay =
      ui::LabelButton(world, "btnHowToPlay", card, {x, top - column[2].offset}, bw, bh, pal::blue, "HOW TO PLAY", ts);
  sp->btnResetGame =
      ui::LabelButton(world, "btnResetGame", card, {x, top - column[3].offset}, bw, bh, pal::red, "RESTART LEVEL", ts);
  BuildSwitch(world, card, "btnSound", "SOUND", {x, top - column[4].offset}, bw, bh * 0.9f, 27.0f * u, Options::Sound,
              Options::SetSound);
  BuildSwitch(world, card, "btnTrailColours", "COLOUR EACH TRAIL", {x, top - column[5].offset}, bw, bh * 0.9f,
              27.0f * u, Options::TrailColours, Options::SetTrailColours);
  sp->btnClose = ui::CornerClose(world, card, m.cardW, cardH, 72.0f * u);
  LimitTouch(m, card, touch);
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
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kCols; ++j)
      eng::UiBox(world, "exampleCell", card, at(i, j), cell, cell, kSeeThroughCell, 16.0f * u);
  // A found trail as the board draws one, over the faces and under the
  // digits: every edge first, then the lines, so joints show no rim.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t k = 0; k + 1 < std::size(path); ++k) {
      eng::Object* o = eng::UiNode(world, "exampleTrail", card, at(path[k][0], path[k][1]));
      auto* l = o->Add<eng::LineSegment>();
      l->screenSpace = true;
      l->pointCount = 2;
      l->SetPosition(0, at(path[k][0], path[k][1]));
      l->SetPosition(1, at(path[k + 1][0], path[k + 1][1]));
      trail_look::Apply(*l, pitch);
      l->edge = 0.0f;
      if (pass == 0) {
        l->startColor = l->endColor = eng::LineEdgeColor(CommonRQ::lineDoneColor);
        l->startWidth = l->endWidth = pitch * trail_look::kWidthOfPitch * (1.0f + 2.0f * trail_look::kEdge);
      }
    }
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
  std::vector<Row> column{{500.0f * u, 100.0f * u}, {616.0f * u, 76.0f * u}};  // next, rate
  float touch = 0.0f;
  const float moved = SpreadColumn(m, column, 700.0f * u, touch);
  const float cardH = 700.0f * u + moved;
  const auto [panel, card, top, x] = OpenCard(world, m, root, "canvasSS", cardH);
  // Three coins in an arc over the title.
  for (int k = -1; k <= 1; ++k) {
    const float d = (k == 0 ? 96.0f : 72.0f) * u;
    ui::Coin(world, card, {x + static_cast<float>(k) * 110.0f * u, top - (k == 0 ? 110.0f : 130.0f) * u}, d);
  }
  eng::UiLabel(world, "doneTitle", card, {x, top - 240.0f * u}, "WELL DONE!", 52.0f * u, pal::gold, true);
  face->txtContent = eng::UiLabel(world, "txtContent", card, {x, top - 340.0f * u}, "", 30.0f * u, pal::text, false,
                                  m.cardW - 70.0f * u);
  auto* next = ui::LabelButton(world, "btnNext", card, {x, FromBottom(top, cardH, moved, 200.0f * u, column[0])},
                               m.cardW * 0.7f, 100.0f * u, pal::green, "NEXT LEVEL", 40.0f * u);
  next->AddListener([face] { face->BtnNext(); });
  auto* rate = ui::LabelButton(world, "btnRate", card, {x, FromBottom(top, cardH, moved, 84.0f * u, column[1])},
                               m.cardW * 0.46f, 76.0f * u, pal::slate, "RATE US", 30.0f * u);
  rate->AddListener([face] { face->BtnRate(); });
  LimitTouch(m, card, touch);
  return panel;
}

// In place of a board that cannot be built: what is wrong, and the ways on.
eng::Object* BuildLevelErrorPanel(eng::World& world, const Metrics& m, eng::Object* root) {
  const float u = m.u;
  std::vector<Row> column{{380.0f * u, 100.0f * u}, {500.0f * u, 100.0f * u}};  // next, title
  float touch = 0.0f;
  const float cardH = 600.0f * u + SpreadColumn(m, column, 600.0f * u, touch);
  const auto [panel, card, top, x] = OpenCard(world, m, root, "canvasError", cardH);
  auto* ep = panel->Add<LevelErrorPanel>();
  ep->txtTitle =
      eng::UiLabel(world, "txtTitle", card, {x, top - 90.0f * u}, "", 38.0f * u, pal::gold, true, m.cardW - 60.0f * u);
  ep->txtContent = eng::UiLabel(world, "txtContent", card, {x, top - 190.0f * u}, "", 30.0f * u, pal::text, false,
                                m.cardW - 100.0f * u);
  ep->btnNext = ui::LabelButton(world, "btnNext", card, {x, top - column[0].offset}, m.cardW * 0.7f, 100.0f * u,
                                pal::green, "NEXT LEVEL", 40.0f * u);
  ep->btnTitle = ui::LabelButton(world, "btnTitle", card, {x, top - column[1].offset}, m.cardW * 0.7f, 100.0f * u,
                                 pal::slate, "TITLE", 40.0f * u);
  LimitTouch(m, card, touch);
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
  face->canvasError = BuildLevelErrorPanel(world, m, panels);
  face->canvasError->SetActive(false);
  face->canvasReady = BuildCover(world, m, panels);

  auto* motion = panels->Add<PanelMotion>();
  auto entry = [](eng::Object* panel, float fromScale, std::vector<PanelMotion::Closer> closers) {
    PanelMotion::Entry e;
    e.panel = panel;
    e.card = panel->child(0);
    e.fromScale = fromScale;
    e.closers = std::move(closers);
    return e;
  };
  HintPanel* hp = face->canvasHint->Get<HintPanel>();
  SettingPanel* sp = face->canvasSetting->Get<SettingPanel>();
  GuidePanel* gp = face->canvasGuide->Get<GuidePanel>();
  motion->panels.push_back(entry(face->canvasSS, 0.6f, {}));
  // OK closes the paid hint; the video offer stays up for the video.
  motion->panels.push_back(
      entry(face->canvasHint, 0.9f,
            {{hp->btnClose, {}}, {hp->btnOK, [hp] { return hp->type == static_cast<int>(HintPanelType::Hint); }}}));
  motion->panels.push_back(
      entry(face->canvasSetting, 0.9f, {{sp->btnClose, {}}, {sp->btnMoreCoin, {}}, {sp->btnHowToPlay, {}}}));
  motion->panels.push_back(entry(face->canvasGuide, 0.9f, {{gp->btnClose, {}}}));
  motion->cover = face->canvasReady;
  motion->veil = BuildVeil(world, m, panels);

  for (eng::Object* p : {face->canvasSS, face->canvasHint, face->canvasSetting, face->canvasGuide}) p->SetActive(false);
  face->topBar->SetActive(false);
  return face;
}
