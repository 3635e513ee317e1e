#pragma once
#include <cmath>

namespace ui {

// Waits are given in single precision, and 0.1f is a hair over 0.1 s, which
// would cost a whole extra frame; the microsecond is fine enough.
inline double Seconds(float w) { return std::round(static_cast<double>(w) * 1e6) / 1e6; }

}  // namespace ui
