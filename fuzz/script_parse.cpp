// The script parser: any text is either a list of commands or one
// "script:LINE: what is wrong" line, and the commands it accepts read back
// the same when written out again.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/ads_script.h"
#include "app/game_calls.h"
#include "frontend/headless/script.h"
#include "fuzz/fuzz_world.h"

namespace {
// These hooks only judge names and arguments while parsing; no command is run here.
eng::headless::ScriptHooks Hooks() {
  eng::headless::ScriptHooks h;
  h.checkCall = [](const std::string& op, std::string& e) {
    if (IsGameCall(op)) return true;
    e = "unknown operation '" + op + "'";
    return false;
  };
  h.checkAds = [](const std::vector<std::string>& a, std::string& e) { return CheckAdsCommand(a, e); };
  h.hasScene = [](const std::string& name) { return name == kTitleScene || name == kGameScene; };
  return h;
}

std::size_t LineCount(const std::string& text) {
  // Counting starts at 1, so "a\nb\n" gives 3 and an error reported just after the last newline is
  // still in range.
  std::size_t n = 1;
  for (char c : text)
    if (c == '\n') ++n;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const eng::headless::ScriptHooks hooks = Hooks();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<eng::headless::Command> commands;
  std::string error;
  if (!eng::headless::ParseScript(text, hooks, commands, error)) {
    FUZZ_CHECK(error.rfind("script:", 0) == 0);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    // 7 is the length of "script:", so in "script:12: x" this finds the colon at 9 and strtol
    // below reads 12.
    const std::size_t colon = error.find(':', 7);
    FUZZ_CHECK(colon != std::string::npos);
    const long line = std::strtol(error.c_str() + 7, nullptr, 10);
    FUZZ_CHECK(line >= 1 && static_cast<std::size_t>(line) <= LineCount(text));
    return 0;
  }
  std::string rewritten;
  int previous = 0;
  for (const auto& c : commands) {
    FUZZ_CHECK(!c.name.empty());
    // Strictly rising line numbers mean at most one command a line, in the order of the text.
    FUZZ_CHECK(c.line > previous);
    previous = c.line;
    rewritten += c.name;
    for (const auto& a : c.args) {
      // An empty argument would leave only an extra space in the rewritten line and could not be
      // read back.
      FUZZ_CHECK(!a.empty());
      rewritten += ' ';
      rewritten += a;
    }
    rewritten += '\n';
  }
  std::vector<eng::headless::Command> again;
  FUZZ_CHECK(eng::headless::ParseScript(rewritten, hooks, again, error));
  FUZZ_CHECK(again.size() == commands.size());
  for (std::size_t k = 0; k < again.size(); ++k) {
    FUZZ_CHECK(again[k].name == commands[k].name);
    FUZZ_CHECK(again[k].args == commands[k].args);
  }
  return 0;
}
