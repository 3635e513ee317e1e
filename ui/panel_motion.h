#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/object.h"

// Moves the panels as they come and go, by their look only: a panel fades in
// and its card grows to full size over 0.15 s from the frame it is shown; a
// button that closes it fades it and shrinks it a little over the 0.1 s its
// handler waits before hiding it. The board's cover hands over to a veil that
// fades the new board in. It lives on an object that is always active, so it
// sees a panel on the very frame it is shown; when nothing moves, it writes
// nothing.
class PanelMotion : public eng::Behaviour {
 public:
  struct Closer {
    eng::Button* button;
    std::function<bool()> when;  // empty: every click closes
  };
  struct Entry {
    eng::Object* panel = nullptr;
    eng::Object* card = nullptr;
    float fromScale = 0.9f;
    std::vector<Closer> closers;
    // kept by the motion
    std::uint64_t seenFrame = 0;
    double openAt = -1.0;
    double closeAt = -1.0;
  };
  std::vector<Entry> panels;
  eng::Object* cover = nullptr;  // the board's cover while it builds
  eng::Object* veil = nullptr;   // fades the board in once the cover goes

  void Start() override;
  void LateUpdate() override;

 private:
  void Move(Entry& e, double now);
  bool coverWasUp_ = false;
  double veilAt_ = -1.0;
};
