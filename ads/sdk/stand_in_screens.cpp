// Full-screen ads: each shown ad is a stack entry drawn over the game, with its buttons and progress bar.
#include <algorithm>

#include "ads/sdk/stand_in_host.h"
#include "ads/sdk/stand_in_look.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"

namespace adsim {

// Searches from the back, where Push appends, so the newest screen of that kind is found first;
// null when none is up. The pointer leads into screens_ and must not be used once Pop has removed
// that entry.
StandInHost::Screen* StandInHost::TopOf(Showing kind) {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

// Button listeners and the end-of-video pass keep an id instead of a pointer, so a screen that has
// gone meanwhile gives null here.
StandInHost::Screen* StandInHost::Find(std::uint64_t id) {
  for (Screen& s : screens_)
    if (s.id == id) return &s;
  return nullptr;
}

// An ad's close and skip buttons take no press in the ad's first second, so
// the late half of a double tap on what opened the ad cannot close it (and
// with it lose a reward).
bool StandInHost::TakesPresses(std::uint64_t id) {
  constexpr double kDeadSeconds = 1.0;
  const Screen* s = Find(id);
  // The tiny tolerance lets a press exactly one second after the start count despite rounding: for
  // a start at 5.0, 5.9 is refused and 6.0 taken. An id no longer on the stack takes no press.
  return s && Now() >= s->started + kDeadSeconds - 1e-9;
}

StandInHost::Screen& StandInHost::Push(Showing kind, std::shared_ptr<network_b::AdObject> ad) {
  using namespace look;
  eng::World& w = world();
  const float sw = static_cast<float>(w.screen().width);
  const float sh = static_cast<float>(w.screen().height);
  // Layout sizes are in units of a 750 by 1334 screen, and the tighter side sets the scale: 1500
  // by 1334 gives min(2, 1) = 1.
  const float u = std::min(sw / 750.0f, sh / 1334.0f);
  const eng::Vec2 c{sw * 0.5f, sh * 0.5f};

  Screen s;
  s.kind = kind;
  s.ad = std::move(ad);
  s.id = nextScreenId_++;
  s.started = Now();
  // The listeners capture this copy, because s is local and is moved into screens_ at the end.
  const std::uint64_t id = s.id;

  s.root = eng::UiNode(w, "adScreen", object(), {0.0f, 0.0f});
  eng::UiBox(w, "adBackdrop", s.root, c, sw, sh, kBackdrop, 0.0f, true);
  if (kind == Showing::Interstitial) {
    const float cw = 600.0f * u, ch = 820.0f * u;
    eng::UiBox(w, "adCard", s.root, c, cw, ch, kCard, 28.0f * u, true);
    eng::UiLabel(w, "adText", s.root, {c.x, c.y + ch * 0.36f}, "Advertisement", 40.0f * u, kMutedInk, true);
    eng::UiBox(w, "adArt", s.root, {c.x, c.y + 30.0f * u}, cw * 0.8f, ch * 0.42f, kButton, 18.0f * u, true);
    eng::UiLabel(w, "adText", s.root, {c.x, c.y + 30.0f * u}, "Your ad here", 52.0f * u, kWhite, true);
    eng::UiLabel(w, "adText", s.root, {c.x, c.y - ch * 0.22f}, s.ad ? s.ad->unitId() : "", 26.0f * u, kMutedInk);
    eng::Button* close =
        LabelButton(w, "btnAdClose", s.root, {c.x, c.y - ch * 0.38f}, 260.0f * u, 84.0f * u, "Close", 36.0f * u);
    close->AddListener([this, id] {
      if (TakesPresses(id)) CloseOnScreen(id);
    });
  } else {
    // The picture, its bar and the button below it must all fit the screen:
    // the width gives the size on a phone, the height on a wide screen.
    const float room = sh - 244.0f * u - 24.0f * u;
    // The picture's centre is 60u above the screen's, and bar and button reach 182u below its
    // lower edge. That is 122u more than half its height, doubled to 244u because the room is
    // shared evenly about the centre; 24u is margin. At 750 by 1334 the width decides: min(388.1,
    // 1066) = 388.1, so vw is 690.
    const float vh = std::min(sw * 0.92f * 9.0f / 16.0f, std::max(room, 0.0f));
    const float vw = vh * 16.0f / 9.0f;
    eng::UiBox(w, "adVideo", s.root, {c.x, c.y + 60.0f * u}, vw, vh, kVideo, 12.0f * u, true);
    const bool test = kind == Showing::RewardA && a.testMode;
    eng::UiLabel(w, "adText", s.root, {c.x, c.y + 60.0f * u + vh * 0.12f},
                 test ? "Rewarded video (test)" : "Rewarded video", 44.0f * u, kWhite, true);
    s.caption = eng::UiLabel(w, "adText", s.root, {c.x, c.y + 60.0f * u - vh * 0.12f},
                             "Watch to the end for the reward", 30.0f * u, eng::Color{180, 186, 200, 255});
    const float barY = c.y + 60.0f * u - vh * 0.5f - 30.0f * u;
    s.barWidth = vw;
    s.barLeft = c.x - vw * 0.5f;
    eng::UiBox(w, "adBarBack", s.root, {c.x, barY}, vw, 12.0f * u, kBarBack, 6.0f * u, true);
    // Starts empty at the left end; SetBar widens it and moves its centre.
    s.bar = eng::UiBox(w, "adBar", s.root, {c.x - vw * 0.5f, barY}, 0.0f, 12.0f * u, kBarFill, 6.0f * u, false);
    // Leaving a service A video early has a result to report, so its button goes through EndA; the
    // other kinds close through CloseOnScreen.
    const bool skip = kind == Showing::RewardA;
    eng::Button* btn = LabelButton(w, skip ? "btnAdSkip" : "btnAdClose", s.root, {c.x, barY - 110.0f * u}, 260.0f * u,
                                   84.0f * u, skip ? "Skip" : "Close", 36.0f * u);
    if (skip)
      btn->AddListener([this, id] {
        if (TakesPresses(id)) EndA(id, service_a::ShowResult::Skipped);
      });
    else
      btn->AddListener([this, id] {
        if (TakesPresses(id)) CloseOnScreen(id);
      });
  }
  w.FlushCreation();
  screens_.push_back(std::move(s));
  return screens_.back();
}

void StandInHost::Pop(std::uint64_t id) {
  auto it = std::find_if(screens_.begin(), screens_.end(), [id](const Screen& s) { return s.id == id; });
  // An id already popped is ignored.
  if (it == screens_.end()) return;
  if (it->root) world().Destroy(it->root);
  screens_.erase(it);
}

void StandInHost::SetBar(Screen& s, float progress) {
  if (!s.bar) return;
  // The fill grows from the bar's left end.
  s.bar->width = s.barWidth * progress;
  // A box is placed by its centre, so it moves right by half its width: with barLeft 30 and
  // barWidth 690, progress 0.5 gives width 345 and x 202.5.
  s.bar->object()->SetPosition({s.barLeft + s.bar->width * 0.5f, s.bar->object()->position().y});
}

void StandInHost::UpdateScreens() {
  // Ended screens are only noted in the first loop, because EndA erases from screens_ and would
  // upset the iteration.
  std::vector<std::uint64_t> ended;
  const double now = Now();
  for (Screen& s : screens_) {
    if (!s.playing) continue;
    const double length = settings.videoSeconds > 0.0 ? settings.videoSeconds : 0.0;
    // A length of zero or less counts as finished at once, which also avoids dividing by zero. For
    // 30 seconds started at 10, time 25 gives 0.5.
    const double p = length > 0.0 ? std::clamp((now - s.started) / length, 0.0, 1.0) : 1.0;
    SetBar(s, static_cast<float>(p));
    if (p >= 1.0) ended.push_back(s.id);
  }
  for (std::uint64_t id : ended) {
    Screen* s = Find(id);
    // Ending an earlier screen may have removed this one too.
    if (!s) continue;
    if (s->kind == Showing::RewardA) {
      EndA(id, service_a::ShowResult::Finished);
    } else {
      // Unlike service A's video, this ad is not popped at its end; it stays up for the player to
      // close.
      EarnOnScreen(*s, network_b::Reward{settings.rewardType, settings.rewardAmount});
      if (s->caption) s->caption->text = "Reward earned. Close to go back.";
    }
  }
}

}  // namespace adsim
