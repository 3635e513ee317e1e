// Reward amounts reach the log as plain decimals; the text must be the same
// on every platform, including those whose library lacks to_chars for doubles.
#include "engine/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

TEST(DecimalText, PlainShortestDigits) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {10.0, "10"},
      {2.5, "2.5"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {400.0, "400"},
      {123456.789, "123456.789"},
      {1e20, "100000000000000000000"},
      {1.5e-7, "0.00000015"},
      {1e23, "99999999999999991611392"},
      {9007199254740993.0, "9007199254740992"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::DecimalText(c.v), c.text) << c.text;
}

// Where the library has it, the text is exactly what to_chars writes.
TEST(DecimalText, SameAsToCharsFixed) {
  const double values[] = {0.0,     1.0,
                           2.5,     10.0,
                           0.1,     0.2 + 0.1,
                           1e-5,    3.14159,
                           1e15,    1e16,
                           1e23,    1.7976931348623157e308,
                           5e-324,  2.2250738585072014e-308,
                           123.456, 65536.0,
                           1e-300,  0.5};
  for (double v : values)
    for (double s : {v, -v}) {
      char buf[400];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, s, std::chars_format::fixed);
      ASSERT_EQ(ec, std::errc());
      EXPECT_EQ(eng::DecimalText(s), std::string(buf, end)) << s;
    }
}

}  // namespace
