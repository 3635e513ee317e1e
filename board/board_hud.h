#pragma once
#include <string>

// What the board and play show on the heads-up display. The HUD implements
// it and the scene layout hands it to GameScene, so the board never needs
// the HUD's own class.
class BoardHud {
 public:
  // The level caption.
  virtual void SetCaption(const std::string& s) = 0;
  // The board is built: cover off, top bar on, banner when there is room.
  virtual void ReadyGame() = 0;
  // The digits of the path being traced.
  virtual void SetSlidingTxt(const std::string& s) = 0;
  // While a path is traced the sliding text stands in for the caption and
  // the two buttons.
  virtual void ShowTracing(bool tracing) = 0;
  // The level-complete panel with its message.
  virtual void ShowLevelDone(const std::string& message) = 0;
  // In place of a board that cannot be built (`level` zero-based): says so,
  // with the next level when there is one, and the title.
  virtual void ShowLevelError(int level, bool hasNext) = 0;
  // A granted reward closes the hint/coin panel.
  virtual void HideHintPanel() = 0;

 protected:
  ~BoardHud() = default;
};
