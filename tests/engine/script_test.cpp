// The script driver's parser and runner, on a bare world.
#include "frontend/headless/script.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/json_writer.h"
#include "engine/world.h"
#include "frontend/posix/local_platform.h"

namespace {

using eng::headless::Command;
using eng::headless::ParseScript;

// Only the two checks that parsing needs are filled in. A test that wants a command to fail while
// running adds that hook itself.
eng::headless::ScriptHooks Hooks() {
  eng::headless::ScriptHooks h;
  // The text left in e becomes the parser's message, after the "script:N: " prefix.
  h.checkCall = [](const std::string& op, std::string& e) {
    if (op == "GameScene.BtnTest") return true;
    e = "unknown operation '" + op + "'";
    return false;
  };
  // This one gives only yes or no; the message about an unknown scene is the parser's own.
  h.hasScene = [](const std::string& s) { return s == "GameScene"; };
  return h;
}

TEST(ScriptParse, AcceptsEveryCommandWithCommentsAndBlankLines) {
  const std::string text =
      "# a comment\n"
      "frames 3\n\n"
      "wait 0.25   # trailing comment\n"
      "down 10 20.5\nmove 11 21\nup\n"
      "cell-down 0 0\ncell-move 0 1\ntrace 0 0 0 1 1 1\n"
      "click btnPlay\ncall GameScene.BtnTest\nstore TOTAL_COIN -5\n"
      "scene GameScene\nads A ready on\ndump\nshot out.png\n";
  std::vector<Command> cmds;
  std::string err;
  ASSERT_TRUE(ParseScript(text, Hooks(), cmds, err)) << err;
  ASSERT_EQ(cmds.size(), 15u);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[1].name, "wait");
  // The arguments do not include the command's name.
  EXPECT_EQ(cmds[14].args, std::vector<std::string>{"out.png"});
}

TEST(ScriptParse, RejectsFaultsWithTheirLine) {
  struct Case {
    std::string text;
    // Only the start of the message is fixed, so the wording after it may change freely.
    std::string prefix;
  };
  // The numeric cases sit just past a limit or would change when narrowed: 3000000000 does not fit
  // a 32-bit int, and 4294967296 is 2^32, which cut to 32 bits would become cell 0. A trace needs
  // whole pairs, so three numbers are refused.
  const Case cases[] = {
      {"jump 1\n", "script:1: unknown command 'jump'"},
      {"frames\n", "script:1: frames"},
      {"frames -1\n", "script:1: frames"},
      {"frames 2.5\n", "script:1: frames"},
      {"frames 10000001\n", "script:1: frames"},
      {"wait 1000001\n", "script:1: wait"},
      {"dump\nwait x\n", "script:2: wait"},
      {"down 1\n", "script:1: down"},
      {"up now\n", "script:1: up"},
      {"trace 0 0 1\n", "script:1: trace"},
      {"trace 0 a\n", "script:1: trace"},
      {"click\n", "script:1: click"},
      {"call Nope.Op\n", "script:1: unknown operation 'Nope.Op'"},
      {"store KEY 3000000000\n", "script:1: store"},
      // Keys the store file could not hold back.
      {"store K\x01Y 5\n", "script:1: store cannot hold the key"},
      {"store K=Y 5\n", "script:1: store cannot hold the key"},
      {"store K\xC3\xA9 5\n", "script:1: store cannot hold the key"},
      // Cell indices that would wrap onto a real cell.
      {"cell-down 4294967296 4294967296\n", "script:1: cell-down"},
      {"cell-move 0 -2147483649\n", "script:1: cell-move"},
      {"trace 0 0 0 4294967297\n", "script:1: trace"},
      {"scene Elsewhere\n", "script:1: no scene named 'Elsewhere'"},
      {"\n\nshot\n", "script:3: shot"},
  };
  for (const Case& c : cases) {
    std::vector<Command> cmds;
    std::string err;
    EXPECT_FALSE(ParseScript(c.text, Hooks(), cmds, err)) << c.text;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // err begins with the prefix.
    EXPECT_EQ(err.rfind(c.prefix, 0), 0u) << "got: " << err;
  }
}

TEST(ScriptRun, WaitRunsWholeFramesAndFailingCommandsStopWithTheirLine) {
  eng::LocalPlatform services("/nonexistent", "/nonexistent", 1);
  // The world is built on the platform that services provides, so services is declared first and
  // destroyed last.
  eng::World world(services.platform(), eng::ScreenInfo{});
  auto hooks = Hooks();
  std::vector<Command> cmds;
  std::string err;
  ASSERT_TRUE(ParseScript("wait 0.1\nframes 4\nclick nothing\nframes 100\n", hooks, cmds, err));
  std::string out, errs;
  // RunScript returns 2 when a command fails and 0 when the whole script ran. Output and errors go
  // to separate callbacks, so errs holds the error text alone.
  EXPECT_EQ(eng::headless::RunScript(
                world, cmds, hooks, [&](const std::string& s) { out += s; }, [&](const std::string& s) { errs += s; }),
            2);
  EXPECT_EQ(world.frameCount(), 10u);
  EXPECT_EQ(errs, "script:3: no active button named 'nothing'\n");
}

// `wait S` runs whole frames until at least S seconds have passed: a part
// of a frame is a whole one, and a time a rounding error off a whole number
// of frames is that number.
TEST(ScriptRun, WaitRunsTheFramesThatCoverItsTime) {
  struct Case {
    const char* wait;
    unsigned frames;
  };
  // A frame is 1/60 s. 0.0166666 s falls just short of one and takes 1 frame; 0.0166667 s is just
  // over and takes 2, so the allowance for rounding must be smaller than that excess, about
  // 0.000002 of a frame. Without an allowance, a product such as 0.35 * 60 landing a hair above 21
  // could cost an extra frame.
  const Case cases[] = {{"0", 0},   {"0.001", 1}, {"0.01", 1},  {"0.0166666", 1}, {"0.0166667", 2}, {"0.02", 2},
                        {"0.1", 6}, {"0.3", 18},  {"0.35", 21}, {"0.7", 42},      {"2.5", 150}};
  for (const Case& c : cases) {
    // Each case gets a new world, so its frame count starts from zero.
    eng::LocalPlatform services("/nonexistent", "/nonexistent", 1);
    eng::World world(services.platform(), eng::ScreenInfo{});
    auto hooks = Hooks();
    std::vector<Command> cmds;
    std::string err;
    ASSERT_TRUE(ParseScript(std::string("wait ") + c.wait + "\n", hooks, cmds, err)) << c.wait << ": " << err;
    std::string out, errs;
    EXPECT_EQ(
        eng::headless::RunScript(
            world, cmds, hooks, [&](const std::string& s) { out += s; }, [&](const std::string& s) { errs += s; }),
        0)
        << c.wait;
    EXPECT_EQ(world.frameCount(), c.frames) << "wait " << c.wait;
  }
}

// A command the game cannot carry out stops the script at its line with
// the reason, and the run fails: never a success that did nothing.
TEST(ScriptRun, ACommandTheGameRefusesStopsTheScriptAtItsLine) {
  struct Case {
    const char* name;
    std::string script;
    // Replaces one hook with a version that refuses, leaving the parse checks of Hooks() in place.
    std::function<void(eng::headless::ScriptHooks&)> refuse;
    std::string error;
  };
  // Every script here is valid and must pass the parser; the refusal comes only when the command
  // runs. Each ends in 100 frames that show whether the run went on.
  const Case cases[] = {
      {"a store the game refuses", "frames 1\nstore TOTAL_COIN 5\nframes 100\n",
       [](eng::headless::ScriptHooks& h) { h.store = [](const std::string&, int) { return false; }; },
       "script:2: cannot store TOTAL_COIN\n"},
      {"a shot that cannot be written, with its reason", "shot /x/a.png\nframes 100\n",
       [](eng::headless::ScriptHooks& h) {
         // A reason left in e is printed as it stands. When the hook leaves it empty, as in the
         // next case, the message is "cannot write" and the path.
         h.shot = [](const std::string& path, std::string& e) {
           e = "cannot write " + path + ": No space left on device";
           return false;
         };
       },
       "script:1: cannot write /x/a.png: No space left on device\n"},
      {"a shot that cannot be written, without one", "shot /x/a.png\nframes 100\n",
       [](eng::headless::ScriptHooks& h) { h.shot = [](const std::string&, std::string&) { return false; }; },
       "script:1: cannot write /x/a.png\n"},
      {"a call that fails", "call GameScene.BtnTest\nframes 100\n",
       [](eng::headless::ScriptHooks& h) {
         h.call = [](const std::string&, std::string& e) {
           e = "no board";
           return false;
         };
       },
       "script:1: no board\n"},
  };
  for (const Case& c : cases) {
    eng::LocalPlatform services("/nonexistent", "/nonexistent", 1);
    eng::World world(services.platform(), eng::ScreenInfo{});
    auto hooks = Hooks();
    c.refuse(hooks);
    std::vector<Command> cmds;
    std::string err;
    ASSERT_TRUE(ParseScript(c.script, hooks, cmds, err)) << c.name << ": " << err;
    std::string out, errs;
    EXPECT_EQ(
        eng::headless::RunScript(
            world, cmds, hooks, [&](const std::string& s) { out += s; }, [&](const std::string& s) { errs += s; }),
        2)
        << c.name;
    EXPECT_EQ(errs, c.error) << c.name;
    // At most one frame comes before the refused command, so a count of 100 or more means the
    // final command ran.
    EXPECT_LT(world.frameCount(), 100u) << c.name << ": the script went on";
  }
}

TEST(JsonWriter, WritesNestedValuesAndEscapes) {
  eng::JsonWriter j;
  j.BeginObject();
  j.Key("s").String("a\"b\\c\n");
  j.Key("ctl").String(std::string("\x01\x1f\x7f\t\r", 5));
  j.Key("n").Number(2094.1699);
  j.Key("i").Int(-3);
  j.Key("b").Bool(true);
  j.Key("z").Null();
  // Points and colours are written as plain arrays, and a whole number loses its fraction: -2.0f
  // becomes -2.
  j.Key("p").Point({1.5f, -2.0f});
  j.Key("c").Rgba({255, 54, 0, 255});
  // An empty array followed by a number checks that the comma is placed after a nested value has
  // closed.
  j.Key("a").BeginArray().BeginArray().EndArray().Int(1).EndArray();
  j.EndObject();
  // The expected text is in three pieces because a raw literal would keep \x7f as four characters;
  // the middle, ordinary literal supplies the single byte.
  EXPECT_EQ(j.str(), R"({"s":"a\"b\\c\n","ctl":"\u0001\u001f)"
                     "\x7f"
                     R"(\t\r","n":2094.1699,"i":-3,"b":true,"z":null,"p":[1.5,-2],"c":[255,54,0,255],"a":[[],1]})");
}

}  // namespace
