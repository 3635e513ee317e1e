// The dumps of one fixed script (title, board build, a trace, a hint, two
// panels) at the five device profiles, against the text committed beside this
// file. A fused multiply-add, another libm, a change in random draws or in
// what the dump shows changes them on any platform. After a deliberate
// change, `./build.sh goldens` writes them anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/golden/golden_files.h"
#include "tests/golden/json_diff.h"
#include "tests/support/run_script.h"

namespace {

// The comment above each `dump` of the script names that dump in messages.
std::vector<std::string> DumpNames(const std::string& script) {
  std::vector<std::string> names;
  std::string comment = "?";
  for (const std::string& line : Lines(script)) {
    if (line.rfind("# ", 0) == 0) comment = line.substr(2);
    if (line == "dump") names.push_back(comment);
  }
  return names;
}

std::string Difference(const std::string& want, const std::string& got) {
  const auto a = nlohmann::ordered_json::parse(want, nullptr, false);
  const auto b = nlohmann::ordered_json::parse(got, nullptr, false);
  if (!a.is_discarded() && !b.is_discarded())
    if (auto d = FirstJsonDifference(a, b)) return *d;
  return FirstTextDifference(want, got);
}

class GoldenDump : public testing::TestWithParam<Profile> {};

TEST_P(GoldenDump, MatchesCommittedText) {
  const Profile& p = GetParam();
  const std::string script = ReadFile(GoldenPath("trail.script"));
  ASSERT_FALSE(script.empty());
  const ScriptRun run = RunNumtrail(script, {"--screen", std::to_string(p.w) + "x" + std::to_string(p.h), "--dpi",
                                             std::to_string(p.dpi), "--seed", std::to_string(kGoldenSeed)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> names = DumpNames(script);
  const std::vector<std::string> got = Lines(run.out);
  ASSERT_EQ(got.size(), names.size()) << "one line per dump of the script";
  ASSERT_EQ(run.dumps.size(), names.size()) << "every dump line is JSON";

  const std::string path = GoldenPath(std::string(p.name) + ".jsonl");
  if (WritingGoldens()) {
    WriteGolden(path, run.out);
    return;
  }
  const std::vector<std::string> want = Lines(ReadFile(path));
  ASSERT_EQ(want.size(), names.size()) << path << " should hold one line per dump; write it with ./build.sh goldens";
  int differing = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == got[i]) continue;
    if (differing++ == 0)
      ADD_FAILURE() << p.name << ", dump " << i + 1 << " (" << names[i] << "): " << Difference(want[i], got[i]);
  }
  if (differing > 0)
    ADD_FAILURE() << differing << " of " << want.size() << " dumps differ from " << path
                  << " (if the change is meant, write them anew with ./build.sh goldens)";
}

INSTANTIATE_TEST_SUITE_P(Profiles, GoldenDump, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.name); });

}  // namespace
