#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {
class World;
}

namespace eng::headless {

// One line of a script: its line number, the command word and its words.
struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

// What the driver needs from the game; the engine itself knows nothing of it.
struct ScriptHooks {
  std::function<std::string()> dump;  // one JSON object
  std::function<bool(const std::string& op, std::string& error)> checkCall;
  std::function<bool(const std::string& op, std::string& error)> call;
  std::function<std::optional<Vec2>(int i, int j)> cellCenter;  // screen point of a built cell
  std::function<bool(const std::vector<std::string>&, std::string&)> checkAds;
  std::function<bool(const std::vector<std::string>&, std::string&)> ads;
  std::function<bool(const std::string& key, int value)> store;
  std::function<bool(const std::string& path, std::string& error)> shot;
  std::function<bool(const std::string& scene)> hasScene;
};

// Parses a whole script. On the first fault returns false with
// "script:LINE: what is wrong" in `error`; nothing runs then.
bool ParseScript(const std::string& text, const ScriptHooks& hooks, std::vector<Command>& out, std::string& error);

// Runs parsed commands at exactly 1/60 s per frame. Returns 0 when the script
// ran to its end, 2 (after writing "script:LINE: ..." to err) when a command
// cannot be carried out.
// Each line goes to its output whole, with its newline, as it is made.
using ScriptOutput = std::function<void(const std::string& lines)>;
int RunScript(World& world, const std::vector<Command>& commands, ScriptHooks& hooks, const ScriptOutput& out,
              const ScriptOutput& err);

inline constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace eng::headless
