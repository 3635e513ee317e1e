// The title scene: the game's name over a small traced grid, the play button,
// and the long-lived sound player.
#include <algorithm>
#include <string>

#include "app/layouts.h"
#include "board/trail_look.h"
#include "common/audio_play.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"
#include "ui/start_scene.h"
#include "ui/txt_float_up.h"
#include "ui/ui_kit.h"

namespace {

namespace pal = ui::palette;
using eng::Vec2;

void BuildSoundPlayer(eng::World& world) {
  eng::Object* o = world.CreateObject("AudioPlay");
  auto* player = o->Add<AudioPlay>();
  auto& audio = world.audio();
  player->clickClip = audio.Load(world.assets().FilePath("sounds/click.wav"));
  player->cellTouchClip = audio.Load(world.assets().FilePath("sounds/cell_touch.wav"));
  player->touchClip = audio.Load(world.assets().FilePath("sounds/touch.wav"));
  player->findClip = audio.Load(world.assets().FilePath("sounds/find.wav"));
  player->missClip = audio.Load(world.assets().FilePath("sounds/miss.wav"));
  player->completeClip = audio.Load(world.assets().FilePath("sounds/complete.wav"));
  player->coinsClip = audio.Load(world.assets().FilePath("sounds/coins.wav"));
}

// A few world-space cells with digits and a found path through them, as the
// board draws them; each cell's digit is lifted over its sprite.
void BuildGridMotif(eng::World& world, Vec2 centreScreen, float pitchPx) {
  constexpr int kRows = 4;
  constexpr int kCols = 5;
  const char* digits[kRows] = {"31407", "86295", "57138", "20964"};
  const int path[][2] = {{3, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}};
  // The camera sits at the origin at the screen centre, 100 px to the unit.
  const float sw = static_cast<float>(world.screen().width);
  const float sh = static_cast<float>(world.screen().height);
  const Vec2 centre{(centreScreen.x - sw * 0.5f) / 100.0f, (centreScreen.y - sh * 0.5f) / 100.0f};
  const float pitch = pitchPx / 100.0f;  // world units
  auto at = [&](int i, int j) {
    return Vec2{centre.x + (static_cast<float>(j) - (kCols - 1) * 0.5f) * pitch,
                centre.y - (static_cast<float>(i) - (kRows - 1) * 0.5f) * pitch};
  };
  const float cellPx = pitchPx * 0.88f;  // sprite pixels at scale 1
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kCols; ++j) {
      eng::Object* cell = world.CreateObject("titleCell");
      cell->SetPosition(at(i, j));
      auto* sp = cell->Add<eng::Sprite>();
      sp->width = sp->height = cellPx;
      sp->cornerRadius = cellPx * 0.2f;
      // The board's look: see-through cells over the trail.
      sp->color = eng::Color{96, 118, 170, 72};
      sp->outline = eng::Color{140, 160, 210, 70};
      sp->outlineWidth = cellPx * 0.02f;
      sp->order = 10;
      eng::Object* label = world.CreateObject("digit", cell);
      label->localPosition = {0.0f, 0.0f};
      auto* t = label->Add<eng::WorldText>();
      t->text = std::string(1, digits[i][j]);
      t->size = cellPx * 0.5f;
      t->color = pal::text;
      t->order = sp->order + 1;  // right from the first frame; TxtFloatUp keeps it so
      cell->Add<TxtFloatUp>();
    }
  // A found trail drawn as the board draws one: over the cell faces, under
  // the digits.
  for (std::size_t k = 0; k + 1 < std::size(path); ++k) {
    eng::Object* seg = world.CreateObject("titleTrail");
    auto* l = seg->Add<eng::LineSegment>();
    l->pointCount = 2;
    l->SetPosition(0, at(path[k][0], path[k][1]));
    l->SetPosition(1, at(path[k + 1][0], path[k + 1][1]));
    trail_look::Apply(*l, pitch);
    l->order = -10;
    l->drawAbove = 10;
  }
}

}  // namespace

void BuildTitleLayout(eng::World& world) {
  BuildSoundPlayer(world);

  eng::Object* director = world.CreateObject("StartScene");
  auto* start = director->Add<StartScene>();

  const float w = static_cast<float>(world.screen().width);
  const float h = static_cast<float>(world.screen().height);
  const float u = ui::Unit(world);

  eng::Object* root = world.CreateObject("TitleUi");
  eng::UiLabel(world, "titleTop", root, {w * 0.5f, h * 0.80f}, "NUMBER", 120.0f * u, pal::text, true);
  eng::UiLabel(world, "titleBottom", root, {w * 0.5f, h * 0.80f - 130.0f * u}, "TRAIL", 120.0f * u, pal::gold, true);
  eng::UiLabel(world, "tagline", root, {w * 0.5f, h * 0.80f - 235.0f * u}, "FIND THE NUMBERS HIDDEN IN THE GRID",
               28.0f * u, pal::muted, false, w * 0.9f);

  // The grid sits in the middle band, sized from the screen.
  const float pitch = std::min(w * 0.72f / 5.0f, h * 0.26f / 4.0f);
  BuildGridMotif(world, {w * 0.5f, h * 0.46f}, pitch);

  const float bh = 120.0f * u;
  auto* play = ui::LabelButton(world, "btnPlay", root, {w * 0.5f, h * 0.20f}, std::min(w * 0.64f, 460.0f * u), bh,
                               pal::green, "PLAY", 56.0f * u);
  play->AddListener([start] { start->BtnPlay(); });
  eng::UiLabel(world, "levelsNote", root, {w * 0.5f, h * 0.20f - bh * 0.5f - 60.0f * u}, "1001 LEVELS", 26.0f * u,
               pal::muted);
}
