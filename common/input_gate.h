#pragma once
#include <cstdint>
#include <iosfwd>

// Who keeps the board's input closed. Each holder takes its own hold and lets
// go of it; no one can open a hold of another.
enum class GateHolder : std::uint8_t {
  kCheck,          // a released path being checked (a miss holds for 0.1 s)
  kHintPanel,      // the hint/coin offer, from the HUD's press until it is left
  kSettingPanel,   // the settings panel, from the HUD's press until it is left
  kGuidePanel,     // the how-to-play panel, handed on by the settings panel
  kLevelComplete,  // the last target is found: held until the scene goes
  kOutside,        // a caller of the public setter
};
inline constexpr int kGateHolderCount = 6;

// The holder's name, for log lines and test output.
const char* GateHolderName(GateHolder h);

// The game scene's input gate: open while no one holds it. While it is
// closed the board ignores touches and the HUD's buttons do nothing.
class InputGate {
 public:
  bool IsOpen() const { return held_ == 0; }
  explicit operator bool() const { return IsOpen(); }
  bool IsHeldBy(GateHolder h) const { return (held_ & Bit(h)) != 0; }

  // Holding twice is one hold; one release ends it.
  void Hold(GateHolder h) { held_ |= Bit(h); }
  // Ends h's own hold; the others stay. A completed level's hold never ends:
  // a new scene starts with a new gate.
  void Release(GateHolder h) {
    if (h != GateHolder::kLevelComplete) held_ &= static_cast<std::uint8_t>(~Bit(h));
  }
  // Hands h's hold on to `next` without opening the gate in between (a panel
  // that leads to another); nothing when h holds nothing.
  void Pass(GateHolder h, GateHolder next) {
    if (!IsHeldBy(h)) return;
    Hold(next);
    Release(h);
  }

 private:
  static std::uint8_t Bit(GateHolder h) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(h)); }
  std::uint8_t held_ = 0;
};

// "open", or the names of the holders ("check+hint panel").
std::ostream& operator<<(std::ostream& os, const InputGate& gate);
