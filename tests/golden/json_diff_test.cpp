// The golden tests' mismatch message must point at the first differing value,
// not print two 8 KB lines.
#include "tests/golden/json_diff.h"

#include <gtest/gtest.h>

namespace {

// Both sides are JSON text, parsed by the test; message must match in full, path included.
struct DiffCase {
  const char* expected;
  const char* actual;
  const char* message;  // nullptr: equal
};

// The pair 1 and 1.0 needs the type check, because the library's own comparison finds these two
// numbers equal.
const DiffCase kCases[] = {
    {R"({"a":1,"b":[1,2]})", R"({"a":1,"b":[1,2]})", nullptr},
    {R"({"board":{"layout":{"cells":[[[276.8801,1.5]]]}}})", R"({"board":{"layout":{"cells":[[[276.8802,1.5]]]}}})",
     "board.layout.cells[0][0][0]: expected 276.8801, got 276.8802"},
    // The first difference in the order the dump wrote, not in key order.
    {R"({"z":1,"a":2})", R"({"z":3,"a":4})", "z: expected 1, got 3"},
    {R"({"a":1,"b":2})", R"({"a":1})", "b: missing (expected 2)"},
    {R"({"a":1})", R"({"a":1,"buttons":[]})", "buttons: unexpected key (got [])"},
    {R"({"log":["x"]})", R"({"log":["x","y"]})", "log: 1 elements expected, got 2"},
    {R"({"n":1})", R"({"n":1.0})", "n: expected 1, got 1.0"},
    {R"({"board":null})", R"({"board":{}})", "board: expected null, got {}"},
    {"[1]", "[2]", "[0]: expected 1, got 2"},
};

TEST(JsonDiff, NamesTheFirstDifferingValue) {
  for (const DiffCase& c : kCases) {
    const auto d =
        FirstJsonDifference(nlohmann::ordered_json::parse(c.expected), nlohmann::ordered_json::parse(c.actual));
    // The streamed *d is evaluated only when the expectation fails, that is, when d holds a
    // message. In the other branch "(equal)" stands in for a difference that was not found, so the
    // failure stays readable.
    if (c.message == nullptr)
      EXPECT_FALSE(d.has_value()) << c.expected << " vs " << c.actual << ": " << *d;
    else
      EXPECT_EQ(d.value_or("(equal)"), c.message) << c.expected << " vs " << c.actual;
  }
}

// The long string dumps to 502 characters with its quotes and is cut to 80, which makes the whole
// message 101 characters, well below the limit.
TEST(JsonDiff, LongValuesAreShortened) {
  const std::string big(500, 'x');
  const auto d = FirstJsonDifference(nlohmann::ordered_json{{"s", big}}, nlohmann::ordered_json{{"s", "y"}});
  ASSERT_TRUE(d.has_value());
  EXPECT_LT(d->size(), 200u);
}

// The strings part at index 3, reported as column 4 since columns count from one. That is within
// 30 of the start, so both excerpts begin at the first character.
TEST(JsonDiff, TextDifferenceShowsTheColumnAndContext) {
  EXPECT_EQ(FirstTextDifference("abcdef", "abcXef"), "column 4: expected \"abcdef\", got \"abcXef\"");
}

}  // namespace
