#include "engine/decimal_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string DecimalText(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // From 2^53 up every double is a whole number: its exact digits.
  if (std::fabs(v) >= 9007199254740992.0) {
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", v);
    return whole;
  }
  // The fewest significant digits that read back as v; printf rounds
  // correctly, so the first length that reads back is also the nearest.
  char buf[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  // buf is [-]d[.ddd]e(+|-)xx
  const bool negative = buf[0] == '-';
  std::string mantissa;
  const char* p = buf + (negative ? 1 : 0);
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string out = negative ? "-" : "";
  if (mantissa == "0") return out + "0";
  const int point = exponent + 1;  // digits before the decimal point
  const int n = static_cast<int>(mantissa.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += mantissa;
  } else if (point >= n) {
    out += mantissa;
    out.append(static_cast<std::size_t>(point - n), '0');
  } else {
    out += mantissa.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += mantissa.substr(static_cast<std::size_t>(point));
  }
  return out;
}

}  // namespace eng
