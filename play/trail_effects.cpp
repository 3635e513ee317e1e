/*
 * Plays the visual and sound effects for finds, misses, a finished level and taps on found labels.
 * The PlayFeedback calls mostly queue entries or note a start time; Update then works out every
 * effect from the time elapsed, so a slow frame skips ahead instead of stretching the show. A
 * negative start time means that the miss or level-done show is idle. Trail flashes share a fixed
 * set of segment pools, and the level-done show feeds the same queue with staggered delays. Trails
 * and targets are read live from GameScene, while the original tag colours are remembered here so
 * they can be put back.
 */
#include "play/trail_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/game_scene.h"
#include "board/trail_hues.h"
#include "common/game_sounds.h"
#include "common/options.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"

// Null until a TrailEffects wakes, so callers test it before each use.
PlayFeedback* PlayFeedback::Inst = nullptr;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr eng::Color kGlow{255, 244, 214, 255};
constexpr eng::Color kMiss{236, 64, 64, 255};
constexpr eng::Color kGold{255, 196, 58, 255};
constexpr double kPopSeconds = 0.28;
constexpr double kSwellSeconds = 0.2;
constexpr float kSwell = 0.15f;
constexpr double kMissShake = 0.1;  // the wait before the board erases the path
// Counted from the miss, shake included, so the fade gets the remaining 0.1 s.
constexpr double kMissSeconds = 0.2;
// The level-done show, in seconds from the last find (the panel comes at 2).
constexpr double kWinFirstGlow = 0.3;
// The spread between the first and last glow start. The last starts by 0.3 + 1.1 = 1.4 s and ends
// by 1.8 s, ahead of kWinEnd.
constexpr double kWinGlowSpan = 1.1;
constexpr double kWinGlowSeconds = 0.4;
constexpr double kWinFadeFrom = 1.65;
constexpr double kWinEnd = 1.95;
constexpr int kConfetti = 40;

std::uint8_t Alpha(double k) { return static_cast<std::uint8_t>(std::clamp(k, 0.0, 1.0) * 255.0 + 0.5); }

// Scales the colour's own alpha instead of replacing it: alpha 128 with k = 0.5 gives 64.
eng::Color WithAlpha(eng::Color c, double k) {
  c.a = Alpha(k * c.a / 255.0);
  return c;
}

// k must lie in 0..1, as the result is not clamped. The difference is taken as int and may be
// negative: 200 towards 100 at 0.5 gives 150.
eng::Color Mix(eng::Color a, eng::Color b, float k) {
  auto m = [k](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(x + (y - x) * k + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Interface scale against a 750 by 1334 layout. The smaller ratio wins so that sizes fit both
// ways: 1500 by 1334 gives 1, not 2.
float Unit(const eng::World& w) {
  return std::min(static_cast<float>(w.screen().width) / 750.0f, static_cast<float>(w.screen().height) / 1334.0f);
}

// Points into the label's own text, so the result must not outlive the label.
const std::string* LabelTextOf(const TargetLabel& label) {
  const eng::WorldText* t = label.inst ? label.inst->GetInChildren<eng::WorldText>() : nullptr;
  return t ? &t->text : nullptr;
}

// Entries are not tested for null, so the pools must be filled completely.
void Hide(const std::vector<eng::LineSegment*>& lines) {
  for (eng::LineSegment* l : lines) l->pointCount = 0;
}

}  // namespace

void TrailEffects::Awake() {
  PlayFeedback::Inst = this;
  // Sized once from glowPools, so the pools have to be in place before Awake runs.
  slotBusy_.assign(glowPools.size(), false);
}

void TrailEffects::OnDestroy() {
  // Clears the pointer only if it is still ours, so an instance that woke later keeps receiving
  // calls.
  if (PlayFeedback::Inst == this) PlayFeedback::Inst = nullptr;
}

void TrailEffects::OnFound(int target, int group, const std::vector<Coord>& path) {
  (void)path;
  PulseTrail(group, 0.0);
  if (GameScene* gs = GameScene::Inst; gs && target >= 0 && static_cast<std::size_t>(target) < gs->targets.size())
    PopLabels(gs->targets[static_cast<std::size_t>(target)].str, 0.0);
  GameSounds::Find();
}

void TrailEffects::OnMiss(const std::vector<Coord>& path) {
  GameScene* gs = GameScene::Inst;
  if (!gs || path.size() < 2 || !missRoot) return;  // a tap spells nothing worth a sound
  // lineGroupIndex moves on only after a find, so on a miss it still names the group of the failed
  // path, whose width is copied below.
  const std::vector<eng::LineSegment*>* drawn = gs->GetGroupLines(gs->lineGroupIndex);
  // An earlier, longer miss may still be showing; without this its tail would stay beside the new
  // path.
  Hide(missLines);
  for (std::size_t k = 0; k + 1 < path.size() && k < missLines.size(); ++k) {
    const Coord& a = path[k];
    const Coord& b = path[k + 1];
    if (!gs->cellPositions.contains(a.i, a.j) || !gs->cellPositions.contains(b.i, b.j)) continue;
    eng::LineSegment* l = missLines[k];
    l->pointCount = 2;
    l->SetPosition(0, gs->cellPositions(a.i, a.j));
    l->SetPosition(1, gs->cellPositions(b.i, b.j));
    const float w = drawn && !drawn->empty() ? (*drawn)[0]->startWidth : 0.3f;
    l->startWidth = l->endWidth = w;
    l->startColor = l->endColor = kMiss;
  }
  missRoot->SetActive(true);
  missStart_ = world().time();
  // Sets offset and alpha for time zero now, so the red path does not wait for the next Update to
  // get its look.
  StepMiss(missStart_);
  GameSounds::Miss();
}

void TrailEffects::OnLevelComplete() { StartWin(); }

void TrailEffects::PulseTrail(int group, double delay, double seconds) {
  glows_.push_back({group, world().time() + delay, seconds, -1});
}

void TrailEffects::PopLabels(const std::string& text, double delay) {
  GameScene* gs = GameScene::Inst;
  if (!gs) return;
  for (const TargetLabel& label : gs->targetLabels) {
    const std::string* t = LabelTextOf(label);
    eng::Sprite* sp = label.inst ? label.inst->sprite() : nullptr;
    if (!t || *t != text || !sp) continue;
    // A pop under way keeps the size it began from.
    const auto same = [&](const Pop& p) { return p.label == label.inst; };
    const auto it = std::find_if(pops_.begin(), pops_.end(), same);
    if (it != pops_.end()) {
      // Only the start moves. Taking the colours again in mid-flash would record the lit ones as
      // the tag's own and leave it lit.
      it->start = world().time() + delay;
      continue;
    }
    pops_.push_back({label.inst, world().time() + delay});
  }
}

void TrailEffects::Update() {
  const double now = world().time();
  // Before StepPops on purpose: a find changes the tag's hue, and the pop must record that new
  // colour as the one to return to. The other way round, the pop would end by restoring the old
  // one.
  ApplyHues();
  TapLabels();
  StepGlows(now);
  StepPops(now);
  StepMiss(now);
  StepWin(now);
}

void TrailEffects::StepGlows(double now) {
  GameScene* gs = GameScene::Inst;
  // No step in the loop header: erasing moves the next entry into place k, so k advances only when
  // the entry stays.
  for (std::size_t k = 0; k < glows_.size();) {
    Glow& g = glows_[k];
    if (now < g.start) {
      ++k;
      continue;
    }
    if (g.slot < 0) {
      for (std::size_t s = 0; s < slotBusy_.size(); ++s)
        if (!slotBusy_[s]) {
          slotBusy_[s] = true;
          g.slot = static_cast<int>(s);
          break;
        }
      if (g.slot < 0) {  // every pool busy: wait for one
        ++k;
        continue;
      }
    }
    const std::vector<eng::LineSegment*>& pool = glowPools[static_cast<std::size_t>(g.slot)];
    // Time runs from the planned start even if the glow had to wait for a pool. A 0.24 s glow that
    // gets one 0.12 s late begins at p = 0.5, and one that waited its whole span ends at once.
    const double p = (now - g.start) / g.seconds;
    const std::vector<eng::LineSegment*>* trail = gs ? gs->GetGroupLines(g.group) : nullptr;
    // The slot must be given back here, also when the board or group is gone, or later glows would
    // run out of pools.
    if (p >= 1.0 || !trail) {
      Hide(pool);
      slotBusy_[static_cast<std::size_t>(g.slot)] = false;
      glows_.erase(glows_.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    // A quick swell and a slower fade.
    const double swell = std::sin(kPi * std::min(1.0, p * 1.6) * 0.5);
    for (std::size_t s = 0; s < pool.size(); ++s) {
      eng::LineSegment* out = pool[s];
      // Read from the live trail each frame; segments that are hidden or beyond its end are hidden
      // in the pool too.
      const eng::LineSegment* in = s < trail->size() ? (*trail)[s] : nullptr;
      if (!in || in->pointCount < 2) {
        out->pointCount = 0;
        continue;
      }
      out->pointCount = 2;
      out->points = in->points;
      // The width grows from 0.55 to 1.3 times the trail's by p = 0.625 and then holds; from there
      // just the alpha goes on falling.
      out->startWidth = out->endWidth = in->startWidth * static_cast<float>(0.55 + 0.75 * swell);
      out->startColor = out->endColor = WithAlpha(kGlow, 0.9 * (1.0 - p));
    }
    ++k;
  }
}

void TrailEffects::StepPops(double now) {
  for (std::size_t k = 0; k < pops_.size();) {
    Pop& pop = pops_[k];
    if (now < pop.start) {
      ++k;
      continue;
    }
    const double p = (now - pop.start) / kPopSeconds;
    // A label can be destroyed while its pop is queued or running; the pop is then dropped without
    // touching the sprite.
    eng::Sprite* sp = pop.label->destroyed() ? nullptr : pop.label->sprite();
    // Colours are taken at the first step, not when queued, so a change made in between is kept.
    if (sp && !pop.begun) {
      pop.begun = true;
      pop.fill = sp->color;
      pop.outline = sp->outline;
    }
    // The tag lights up and swells a little, then settles back. The swell is
    // the look's alone: its hit area and the dumped rects stay as they are.
    const float glow = p >= 1.0 ? 0.0f : static_cast<float>(std::sin(kPi * p));
    // Half a sine wave: at 0.1 s the scale peaks at 1.15, and from 0.2 s on q stays 1 and the
    // scale is back to 1.
    const double q = std::min(1.0, std::max(0.0, (now - pop.start) / kSwellSeconds));
    const float swell = static_cast<float>(std::sin(kPi * q));
    if (sp) {
      sp->color = Mix(pop.fill, kGlow, 0.55f * glow);
      sp->outline = Mix(pop.outline, kGold, glow);
      pop.label->look.scale = 1.0f + kSwell * swell;
    }
    // The last step has already run with glow 0, which writes the recorded colours back exactly.
    if (p >= 1.0 || !sp) {
      if (!pop.label->destroyed()) pop.label->look.scale = 1.0f;
      pops_.erase(pops_.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    ++k;
  }
}

void TrailEffects::StepMiss(double now) {
  if (missStart_ < 0.0 || !missRoot) return;
  const double t = now - missStart_;
  if (t >= kMissSeconds) {
    Hide(missLines);
    missRoot->look = {};
    missRoot->SetActive(false);
    missStart_ = -1.0;
    return;
  }
  GameScene* gs = GameScene::Inst;
  // The shake follows the cell size: 100 gives 0.09 either way, 200 gives 0.18.
  const float amp = (gs ? gs->cellSize : 100.0f) / 100.0f * 0.09f;
  // Two full swings of 0.05 s, shrinking to nothing at kMissShake so the path does not jump when
  // the fade starts.
  const double shake = t < kMissShake ? std::sin(2.0 * kPi * t / 0.05) * (1.0 - t / kMissShake) : 0.0;
  missRoot->look.offset = {static_cast<float>(amp * shake), 0.0f};
  // Full red while it shakes, then gone with the erased path.
  missRoot->look.alpha =
      static_cast<float>(t < kMissShake ? 0.92 : 0.92 * (kMissSeconds - t) / (kMissSeconds - kMissShake));
}

void TrailEffects::StartWin() {
  winStart_ = world().time();
  completeSounded_ = false;
  countShown_ = -1;
  // Every found trail, also those found before the board was put back.
  const GameScene* gs = GameScene::Inst;
  // The number is fixed for the show, so glows and count agree. StepWin repeats the stagger sum
  // below; change both together.
  winTrails_ = gs ? gs->foundTrails.size() : 0;
  const std::size_t n = winTrails_;
  // Five trails start 0.16 s apart; twelve get 1.1 / 11 = 0.1 s so the last still starts at 1.4 s.
  // The n > 1 test also avoids dividing by zero.
  const double stagger = n > 1 ? std::min(0.16, kWinGlowSpan / static_cast<double>(n - 1)) : 0.0;
  for (std::size_t k = 0; k < n; ++k)
    PulseTrail(static_cast<int>(k), kWinFirstGlow + stagger * static_cast<double>(k), kWinGlowSeconds);
  // Without an interface root the glows and the sound still play, but there is no count or
  // confetti.
  if (!uiRoot) return;
  const float w = static_cast<float>(world().screen().width);
  const float h = static_cast<float>(world().screen().height);
  const float u = Unit(world());
  // A xorshift generator giving 0 to 0.9999. Its state must not be zero, since it would then stay
  // zero.
  auto next = [this] {
    rnd_ ^= rnd_ << 13;
    rnd_ ^= rnd_ >> 17;
    rnd_ ^= rnd_ << 5;
    return static_cast<float>(rnd_ % 10000u) / 10000.0f;
  };
  // The count sits on a dark pill in the middle of the screen.
  eng::UiRect* pill = eng::UiBox(world(), "winCount", uiRoot, {w * 0.5f, h * 0.5f}, 560.0f * u, 150.0f * u,
                                 eng::Color{12, 16, 28, 215}, 75.0f * u);
  // The label is a child of the pill; StepWin reaches the pill through this parent to fade and
  // destroy it.
  count_ = eng::UiLabel(world(), "winCountText", pill->object(), {w * 0.5f, h * 0.5f}, "", 64.0f * u, kGold, true);
  pill->object()->look.alpha = 0.0f;
  for (int k = 0; k < kConfetti; ++k) {
    const float size = (14.0f + 14.0f * next()) * u;
    // Pieces begin just past the edge at y = h, spread over a quarter of the height so they do not
    // arrive in one row.
    const eng::Vec2 from{w * next(), h * (1.02f + 0.25f * next())};
    eng::UiRect* piece = eng::UiBox(world(), "confetti", uiRoot, from, size, size * (0.6f + 0.8f * next()),
                                    kTrailHues[static_cast<std::size_t>(k) % kTrailHues.size()], size * 0.2f);
    if (k % 3 == 0) piece->shape = eng::Shape::Ellipse;
    confetti_.push_back({piece->object(), from, {(next() - 0.5f) * 0.25f * w, -(0.25f + 0.3f * next()) * h}});
  }
}

void TrailEffects::StepWin(double now) {
  if (winStart_ < 0.0) return;
  const double t = now - winStart_;
  // A flag rather than a time window, so the sound plays once however the frames fall.
  if (!completeSounded_ && t >= 0.25) {
    completeSounded_ = true;
    GameSounds::Complete();
  }
  if (t >= kWinEnd) {
    for (const Piece& p : confetti_) world().Destroy(p.obj);
    confetti_.clear();
    if (count_) world().Destroy(count_->object()->parent());
    count_ = nullptr;
    winStart_ = -1.0;
    return;
  }
  const float h = static_cast<float>(world().screen().height);
  const float ft = static_cast<float>(t);
  const float fade = t < kWinFadeFrom ? 1.0f : static_cast<float>((kWinEnd - t) / (kWinEnd - kWinFadeFrom));
  for (const Piece& p : confetti_) {
    // Worked out from the starting point each time, not added up. With a y velocity of -0.4 h, a
    // piece has moved by -0.58 h after one second.
    p.obj->SetPosition({p.from.x + p.velocity.x * ft, p.from.y + p.velocity.y * ft - 0.18f * h * ft * ft});
    p.obj->look.alpha = fade;
  }
  if (!count_) return;
  // One more each time a trail lights; the last reads as the whole level.
  const std::size_t n = winTrails_;
  const double stagger = n > 1 ? std::min(0.16, kWinGlowSpan / static_cast<double>(n - 1)) : 0.0;
  // Uses the same start times as the glows: with twelve trails at 0.55 s, those at 0.3, 0.4 and
  // 0.5 s have begun, so lit is 3.
  int lit = 0;
  for (std::size_t k = 0; k < n; ++k)
    if (t >= kWinFirstGlow + stagger * static_cast<double>(k)) lit = static_cast<int>(k) + 1;
  eng::Object* pill = count_->object()->parent();
  if (lit != countShown_) {
    countShown_ = lit;
    count_->text =
        lit == static_cast<int>(n) && n > 0 ? "ALL " + std::to_string(n) + " FOUND!" : std::to_string(lit) + " FOUND";
  }
  // Appears over 0.12 s from the first glow; the smaller value wins, so the closing fade takes
  // over at the end.
  pill->look.alpha = t < kWinFirstGlow ? 0.0f : std::min(fade, static_cast<float>((t - kWinFirstGlow) / 0.12));
}

void TrailEffects::ApplyHues() {
  // The board draws the trails in their hues; the tags follow here. Found
  // trail k is drawn in group k (GameScene::foundTrails), also on a board
  // put back from the store.
  GameScene* gs = GameScene::Inst;
  if (!gs) return;
  const bool on = Options::TrailColours();
  const std::vector<FoundTrail>& found = gs->foundTrails;
  // Runs on a switch change or a new find. Writing every frame would overwrite the flash from
  // StepPops.
  if (on == huesOn_ && huesApplied_ == found.size()) return;
  for (std::size_t k = 0; k < found.size(); ++k) {
    const eng::Color hue = TrailHue(k, on);
    // The stored target is used unchecked, so foundTrails must hold valid indices into targets.
    const std::string& str = gs->targets[static_cast<std::size_t>(found[k].target)].str;
    for (const TargetLabel& label : gs->targetLabels) {
      const std::string* t = LabelTextOf(label);
      eng::Sprite* sp = label.inst ? label.inst->sprite() : nullptr;
      if (!t || !sp || *t != str) continue;
      auto it = std::find_if(tags_.begin(), tags_.end(), [sp](const Tag& g) { return g.sprite == sp; });
      // The first visit records the tag's layout colours. Later mixes start from these, so
      // switching hues on and off does not build up tint.
      if (it == tags_.end()) it = tags_.insert(tags_.end(), Tag{sp, sp->color, sp->outline});
      sp->color = on ? Mix(it->fill, hue, 0.5f) : it->fill;
      sp->outline = on ? hue : it->outline;
    }
  }
  huesOn_ = on;
  huesApplied_ = found.size();
}

void TrailEffects::TapLabels() {
  const eng::Input& in = world().input();
  GameScene* gs = GameScene::Inst;
  if (!in.downThisFrame || in.overUi || !gs) return;
  const eng::Vec2 p = world().camera().ScreenToWorld(in.position);
  for (const TargetLabel& label : gs->targetLabels) {
    if (!label.bDone || !label.inst || !label.inst->sprite()) continue;
    const eng::Sprite* sp = label.inst->sprite();
    const eng::Vec2 c = label.inst->position();
    const eng::Vec2 s = label.inst->lossyScale();
    // Half sizes, with 100 units of sprite width to one of position: a width of 120 at scale 1.5
    // reaches 0.9 to each side.
    if (std::fabs(p.x - c.x) > sp->width / 200.0f * s.x || std::fabs(p.y - c.y) > sp->height / 200.0f * s.y) continue;
    const std::string* text = LabelTextOf(label);
    // Takes the first trail with these digits, so duplicates flash the earlier find. A label
    // marked done by BtnTest may have no trail, and then nothing plays.
    for (std::size_t k = 0; text && k < gs->foundTrails.size(); ++k)
      if (gs->targets[static_cast<std::size_t>(gs->foundTrails[k].target)].str == *text) {
        PulseTrail(static_cast<int>(k), 0.0);
        PopLabels(*text, 0.0);
        break;
      }
    // One tap answers for one label, even where two overlap.
    return;
  }
}
