// The slow builds' ctest runs what cmake/gtest_suites.cmake lists after a
// test program is linked. A suite it leaves out, or a filter that matches
// nothing, would pass there without running: the listing of this very
// program must hold every suite and every parameterised case, once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace fs = std::filesystem;

namespace {

// A parameterised suite of this program, so that its listing has one: each
// case is a test of its own there. The parameter is the words the listing
// puts before the program (the emulator's in a cross build).
struct Launcher {
  const char* name;
  std::vector<std::string> before;  // put in front of the emulator's words
};

void PrintTo(const Launcher& l, std::ostream* os) { *os << l.name; }

class SuiteListing : public ::testing::TestWithParam<Launcher> {};

struct Listed {
  std::string filter;
  std::string properties;
  int count = 0;
};

// add_test([==[NAME]==] words... [==[--gtest_filter=F]==]) and
// set_tests_properties([==[NAME]==] PROPERTIES ...), by name.
std::map<std::string, Listed> ReadListing(const std::string& text, const std::vector<std::string>& words,
                                          std::string& wrongWords) {
  std::map<std::string, Listed> out;
  const std::regex add(R"(^add_test\(\[==\[(.*?)\]==\](.*) \[==\[--gtest_filter=(.*)\]==\]\)$)");
  const std::regex props(R"(^set_tests_properties\(\[==\[(.*?)\]==\] PROPERTIES (.*)\)$)");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, add)) {
      Listed& l = out[m[1]];
      ++l.count;
      l.filter = m[3];
      std::string expected;
      for (const std::string& w : words) expected += " [==[" + w + "]==]";
      if (m[2] != expected) wrongWords += "\n  " + std::string(m[1]) + ":" + std::string(m[2]);
    } else if (std::regex_match(line, m, props)) {
      out[m[1]].properties = m[2];
    }
  }
  return out;
}

// Runs the listing script on `program` started behind `launcherWords`; the
// listing it wrote, or why it failed.
ProgramRun RunListing(const std::string& program, const std::string& launcherWords, const std::string& dir) {
  return RunCommand({NUMTRAIL_CMAKE, "-D", "TEST_EXECUTABLE=" + program, "-D", "TEST_EMULATOR=" + launcherWords, "-D",
                     "TEST_LABEL=harness", "-D", "TEST_WORKING_DIR=" + dir, "-D", "CTEST_FILE=" + dir + "/listed.cmake",
                     "-P", std::string(NUMTRAIL_SOURCE_DIR) + "/cmake/gtest_suites.cmake"});
}

// The rules on a listing made up for them: plain suites whole, a
// parameterised suite of a few cases a test a case, one of many whole, a
// typed suite's comment left out, the line before the first suite ignored.
TEST(SuiteListingRules, EachKindOfSuiteIsListedAsItRuns) {
  const std::string dir = MakeTempDir();
  const std::string program = dir + "/lister";
  std::ofstream(program) << "#!/bin/sh\ncat <<'LIST'\nRunning main() from gtest_main.cc\n"
                            "Plain.\n  First\n  Second\n"
                            "Few/Table.\n  Case/0  # GetParam() = 0\n  Case/1  # GetParam() = 1\n"
                            "Many/Table.\n  Case/0\n  Case/1\n  Case/2\n  Case/3\n  Case/4\n"
                            "Typed/0.  # TypeParam = int\n  Works\n"
                            "Last.\n  Alone\nLIST\n";
  fs::permissions(program, fs::perms::owner_all);
  const ProgramRun run = RunListing(program, "", dir);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::string wrongWords;
  const std::map<std::string, Listed> listed = ReadListing(ReadFileText(dir + "/listed.cmake"), {program}, wrongWords);
  EXPECT_EQ(wrongWords, "");
  const struct {
    const char* name;
    const char* filter;
    int cost;
  } want[] = {{"Plain.*", "Plain.*", 2},
              {"Few/Table.Case/0", "Few/Table.Case/0", 1},
              {"Few/Table.Case/1", "Few/Table.Case/1", 1},
              {"Many/Table.*", "Many/Table.*", 5},
              {"Typed/0.Works", "Typed/0.Works", 1},
              {"Last.*", "Last.*", 1}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.name);
    const auto it = listed.find(w.name);
    ASSERT_NE(it, listed.end()) << "not listed";
    EXPECT_EQ(it->second.count, 1);
    EXPECT_EQ(it->second.filter, w.filter);
    EXPECT_NE(it->second.properties.find("LABELS harness COST " + std::to_string(w.cost)), std::string::npos)
        << it->second.properties;
  }
  EXPECT_EQ(listed.size(), std::size(want));
}

TEST_P(SuiteListing, HoldsEverySuiteOfTheProgramOnceAndEachParameterisedCase) {
  const std::string dir = MakeTempDir();
  const std::string program = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> launcher = GetParam().before;
  for (const std::string& w : EmulatorCommand()) launcher.push_back(w);
  std::string launcherWords;
  for (const std::string& w : launcher) launcherWords += (launcherWords.empty() ? "" : " ") + w;
  const ProgramRun run = RunListing(program, launcherWords, dir);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  std::vector<std::string> words = launcher;
  words.push_back(program);
  std::string wrongWords;
  const std::map<std::string, Listed> listed = ReadListing(ReadFileText(dir + "/listed.cmake"), words, wrongWords);
  EXPECT_EQ(wrongWords, "") << "tests not started as " << launcherWords << " " << program;

  // What this program holds: a parameterised suite of up to four cases is a
  // test a case; any other suite one test of all its cases, costing their
  // count.
  std::map<std::string, std::pair<std::string, int>> expected;  // name -> filter, cost
  const ::testing::UnitTest& self = *::testing::UnitTest::GetInstance();
  bool sawParameterised = false;
  for (int s = 0; s < self.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *self.GetTestSuite(s);
    const std::string name = suite.name();
    if (name.find('/') != std::string::npos && suite.total_test_count() <= 4) {
      sawParameterised = true;
      for (int t = 0; t < suite.total_test_count(); ++t) {
        const std::string full = name + "." + suite.GetTestInfo(t)->name();
        expected[full] = {full, 1};
      }
    } else {
      expected[name + ".*"] = {name + ".*", suite.total_test_count()};
    }
  }
  ASSERT_TRUE(sawParameterised);

  for (const auto& [name, want] : expected) {
    const auto it = listed.find(name);
    if (it == listed.end()) {
      ADD_FAILURE() << name << " is not listed";
      continue;
    }
    EXPECT_EQ(it->second.count, 1) << name;
    EXPECT_EQ(it->second.filter, want.first) << name;
    EXPECT_NE(it->second.properties.find("LABELS harness COST " + std::to_string(want.second)), std::string::npos)
        << name << ": " << it->second.properties;
    EXPECT_NE(it->second.properties.find("WORKING_DIRECTORY [==[" + dir + "]==]"), std::string::npos)
        << name << ": " << it->second.properties;
  }
  for (const auto& [name, l] : listed) EXPECT_TRUE(expected.count(name)) << name << " is listed but is no test";
}

INSTANTIATE_TEST_SUITE_P(Launchers, SuiteListing,
                         ::testing::Values(Launcher{"AsItIs", {}}, Launcher{"BehindAnotherProgram", {"env"}}),
                         [](const ::testing::TestParamInfo<Launcher>& info) { return std::string(info.param.name); });

}  // namespace
