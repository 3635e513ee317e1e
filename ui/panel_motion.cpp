/*
 * Start hooks the closing buttons; after that LateUpdate derives each panel's fade and scale from
 * the times at which it opened or was clicked shut. Showing and hiding the panels stays with their
 * owners, while the veil is switched on and off here.
 */
#include "ui/panel_motion.h"

#include <algorithm>

#include "engine/world.h"

namespace {
constexpr double kOpenSeconds = 0.15;
constexpr double kCloseSeconds = 0.1;
constexpr double kVeilSeconds = 0.25;
constexpr double kFrame = 1.0 / 60.0;

float EaseOut(double p) {
  const double q = 1.0 - std::clamp(p, 0.0, 1.0);
  return static_cast<float>(1.0 - q * q * q);
}
}  // namespace

void PanelMotion::Start() {
  for (Entry& e : panels)
    for (const Closer& c : e.closers) {
      if (!c.button) continue;
      // The listeners keep this pointer, so `panels` must not grow or be reordered after Start.
      Entry* entry = &e;
      auto when = c.when;
      c.button->AddListener([this, entry, when] {
        if (entry->panel->activeInHierarchy() && entry->closeAt < 0.0 && (!when || when()))
          entry->closeAt = world().time();
      });
    }
  coverWasUp_ = cover && cover->activeInHierarchy();
}

void PanelMotion::Move(Entry& e, double now) {
  const std::uint64_t frame = world().frameCount();
  if (!e.panel->activeInHierarchy()) return;
  // A gap in the frames seen means the panel was hidden in between, so it opens anew.
  if (e.seenFrame + 1 != frame) {  // shown this frame
    // Starting one frame back puts the first frame at p = 0.11, about 0.3 opaque, instead of fully
    // transparent.
    e.openAt = now - kFrame;
    e.closeAt = -1.0;
  }
  e.seenFrame = frame;
  if (e.openAt < 0.0 && e.closeAt < 0.0) return;
  // After the opening, openAt is -1, which puts p far above 1, so a close starts from full opacity
  // and size.
  const double p = (now - e.openAt) / kOpenSeconds;
  float alpha = EaseOut(p);
  float scale = e.fromScale + (1.0f - e.fromScale) * EaseOut(p);
  if (e.closeAt >= 0.0) {
    const double q = (now - e.closeAt) / kCloseSeconds;
    // That is 0.25 s after the click; the panel is still up, so it returns to its full look.
    if (q > 2.5) {  // the click did not close it after all
      e.closeAt = -1.0;
    } else {
      alpha *= 1.0f - 0.85f * EaseOut(q);
      scale *= 1.0f - 0.05f * EaseOut(q);
    }
  }
  if (p >= 1.0 && e.closeAt < 0.0) {
    e.openAt = -1.0;
    alpha = 1.0f;
    scale = 1.0f;
  }
  e.panel->look.alpha = alpha;
  if (e.card) e.card->look.scale = scale;
}

void PanelMotion::LateUpdate() {
  const double now = world().time();
  for (Entry& e : panels) Move(e, now);
  if (!cover || !veil) return;
  const bool up = cover->activeInHierarchy();
  if (coverWasUp_ && !up) {
    veilAt_ = now - kFrame;
    veil->SetActive(true);
  }
  coverWasUp_ = up;
  if (veilAt_ < 0.0) return;
  const double p = (now - veilAt_) / kVeilSeconds;
  if (p >= 1.0) {
    veil->SetActive(false);
    veilAt_ = -1.0;
    return;
  }
  veil->look.alpha = 1.0f - EaseOut(p);
}
