#pragma once
#include "common/input_gate.h"
#include "engine/behaviour.h"

// A panel that keeps the board's input closed while it is up. The HUD takes
// the panel's hold on the gate when it opens the panel; leaving the panel
// ends that hold.
class ModalPanel : public eng::Behaviour {
 public:
  explicit ModalPanel(GateHolder holder) : holder_(holder) {}
  GateHolder holder() const { return holder_; }

 protected:
  // After the wait: ends this panel's hold and hides the panel.
  void CloseAfter(float _w);
  // Hands this panel's hold to the panel it leads to, so the gate stays
  // closed in between.
  void PassHoldTo(GateHolder next);
  // Ends this panel's hold at once (a confirmed hint).
  void ReleaseHold();

 private:
  GateHolder holder_;
};
