#pragma once
#include <string>

namespace eng {

// A number as plain decimal text, never with an exponent: the shortest
// digits that read back as the same double ("10", "2.5", "0.1",
// "100000000000000000000"). The same text on every platform, whether or not
// its standard library can format floating point with to_chars.
std::string DecimalText(double v);

}  // namespace eng
