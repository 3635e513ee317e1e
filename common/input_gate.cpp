/*
 * Turns a gate's holds into text, naming the holders in enum order.
 */
#include "common/input_gate.h"

#include <ostream>

const char* GateHolderName(GateHolder h) {
  switch (h) {
    case GateHolder::kCheck:
      return "check";
    case GateHolder::kHintPanel:
      return "hint panel";
    case GateHolder::kSettingPanel:
      return "setting panel";
    case GateHolder::kGuidePanel:
      return "guide panel";
    case GateHolder::kLevelComplete:
      return "level complete";
    case GateHolder::kOutside:
      return "outside";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, const InputGate& gate) {
  if (gate.IsOpen()) return os << "open";
  const char* sep = "";
  // Walks the holders by number, so the enumerators must run from 0 to kGateHolderCount - 1; one
  // added without raising the count would not be printed.
  for (int k = 0; k < kGateHolderCount; ++k) {
    const auto h = static_cast<GateHolder>(k);
    if (!gate.IsHeldBy(h)) continue;
    os << sep << GateHolderName(h);
    sep = "+";
  }
  return os;
}
