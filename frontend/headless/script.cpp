/*
 * Turns a text script into checked commands and plays them on a world. ParseScript splits the text
 * into lines and words and checks each command before anything runs, so the runner can index and
 * convert arguments without testing them again. RunScript then hands the commands in order to one
 * Runner, which drives the game through pointer events, frames, direct world calls and the
 * caller's hooks. Parsing stops at the first bad line, running at the first failed command or a
 * Back press that quits.
 */
#include "frontend/headless/script.h"

#include <charconv>
#include <cmath>

#include "engine/settings_store.h"
#include "engine/world.h"
#include "frontend/kit/key_routing.h"

namespace eng::headless {

namespace {

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves p short of the end and fails. A value too wide for long long fails through ec.
bool ParseInt(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// A cell index is an int: a wider number must not wrap onto a real cell.
bool ParseCellIndex(const std::string& s) {
  long long v = 0;
  return ParseInt(s, v) && v >= INT32_MIN && v <= INT32_MAX;
}

bool ParseFloat(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // Trailing characters leave end short of the word's end; isfinite turns away "inf", "nan" and
  // overflows such as 1e999, which strtod itself accepts.
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// Words split at any white space, as the C locale has it.
std::vector<std::string> Words(const std::string& line) {
  auto space = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
  std::vector<std::string> w;
  for (std::size_t at = 0; at < line.size();) {
    if (space(line[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && !space(line[end])) ++end;
    w.push_back(line.substr(at, end - at));
    at = end;
  }
  return w;
}

// Checks one command's words; returns an empty string when fine.
std::string CheckCommand(const Command& c, const ScriptHooks& hooks) {
  const auto& a = c.args;
  // Where a test below indexes a, the count comes first, so the || stops before a[0] or a[1] is
  // read from a list that is too short.
  auto count = [&](std::size_t n) { return a.size() == n; };
  long long n = 0;
  double f = 0;
  const std::string& cmd = c.name;
  if (cmd == "frames") {
    if (!count(1) || !ParseInt(a[0], n) || n < 0 || n > 10'000'000) return "frames needs a count of frames";
  } else if (cmd == "wait") {
    if (!count(1) || !ParseFloat(a[0], f) || f < 0 || f > 1e6) return "wait needs a number of seconds";
  } else if (cmd == "down" || cmd == "move") {
    if (!count(2) || !ParseFloat(a[0], f) || !ParseFloat(a[1], f)) return cmd + " needs X Y in screen pixels";
  } else if (cmd == "up" || cmd == "dump") {
    if (!count(0)) return cmd + " takes no arguments";
  } else if (cmd == "cell-down" || cmd == "cell-move") {
    if (!count(2) || !ParseCellIndex(a[0]) || !ParseCellIndex(a[1])) return cmd + " needs a cell I J";
  } else if (cmd == "trace") {
    if (a.size() < 2 || a.size() % 2 != 0) return "trace needs pairs of cell indices I J";
    for (const auto& w : a)
      if (!ParseCellIndex(w)) return "trace needs whole-number cell indices, not '" + w + "'";
  } else if (cmd == "click") {
    if (!count(1)) return "click needs the name of a button";
  } else if (cmd == "call") {
    if (!count(1)) return "call needs an operation";
    std::string e;
    if (hooks.checkCall && !hooks.checkCall(a[0], e)) return e;
  } else if (cmd == "store") {
    if (!count(2) || !ParseInt(a[1], n) || n < INT32_MIN || n > INT32_MAX)
      return "store needs KEY VALUE with a 32-bit integer value";
    if (!SettingsStore::IsValidKey(a[0]))
      return "store cannot hold the key '" + a[0] + "' (1 to " + std::to_string(SettingsStore::kMaxKeyBytes) +
             " printable characters, no '=')";
  } else if (cmd == "scene") {
    if (!count(1)) return "scene needs a scene name";
    if (hooks.hasScene && !hooks.hasScene(a[0])) return "no scene named '" + a[0] + "'";
  } else if (cmd == "ads") {
    std::string e;
    if (a.empty()) return "ads needs a command";
    if (hooks.checkAds && !hooks.checkAds(a, e)) return e;
  } else if (cmd == "shot") {
    if (!count(1)) return "shot needs a file name";
  } else if (cmd == "key") {
    if (!count(1) || a[0] != "back") return "key needs the name of a key: back";
  } else {
    return "unknown command '" + cmd + "'";
  }
  return "";
}

}  // namespace

bool ParseScript(const std::string& text, const ScriptHooks& hooks, std::vector<Command>& out, std::string& error) {
  out.clear();
  int lineNo = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t nl = text.find('\n', at);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    // A # starts a comment even inside a word: "click a#b" is read as "click a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto words = Words(line);
    if (words.empty()) continue;
    Command c;
    c.line = lineNo;
    c.name = words[0];
    c.args.assign(words.begin() + 1, words.end());
    // On failure out still holds the commands parsed before the bad line, so a caller must go by
    // the returned value.
    if (std::string e = CheckCommand(c, hooks); !e.empty()) {
      error = "script:" + std::to_string(lineNo) + ": " + e;
      return false;
    }
    out.push_back(std::move(c));
  }
  return true;
}

namespace {

// Carries out commands that CheckCommand has accepted. It keeps only references, so the world, the
// hooks and the output must outlive it.
class Runner {
 public:
  Runner(World& w, ScriptHooks& h, const ScriptOutput& out) : w_(w), h_(h), out_(out) {}

  void Frames(long long n) {
    for (long long k = 0; k < n; ++k) w_.Frame(kFrameSeconds);
  }
  // Each event gets a frame of its own, so the press and the release of a click are queued for
  // separate frames.
  void Pointer(PointerEvent::Type t, Vec2 p) {
    w_.PushPointer({t, p});
    Frames(1);
  }
  bool Cell(PointerEvent::Type t, const std::string& si, const std::string& sj, std::string& err) {
    long long i = 0, j = 0;
    ParseInt(si, i);
    ParseInt(sj, j);
    // The cell's place is looked up as the command runs, after earlier commands have had their
    // effect. An unset hook gives the same error as a cell the hook cannot find.
    std::optional<Vec2> p = h_.cellCenter ? h_.cellCenter(static_cast<int>(i), static_cast<int>(j)) : std::nullopt;
    if (!p) {
      err = "no cell " + si + " " + sj + " on a built board";
      return false;
    }
    Pointer(t, *p);
    return true;
  }

  // Back with nothing left to go back from: the game quits.
  bool quit() const { return quit_; }

  bool Run(const Command& c, std::string& err) {
    const auto& a = c.args;
    long long n = 0;
    double f = 0, g = 0;
    if (c.name == "frames") {
      ParseInt(a[0], n);
      Frames(n);
    } else if (c.name == "wait") {
      // The 1e-6 below keeps a product that rounding left a hair above a whole number from costing
      // an extra frame: 0.5 seconds gives 30 frames, 0.51 gives ceil(30.6), so 31.
      ParseFloat(a[0], f);
      // Whole frames until at least that much game time has passed.
      Frames(static_cast<long long>(std::ceil(f * 60.0 - 1e-6)));
    } else if (c.name == "down" || c.name == "move") {
      ParseFloat(a[0], f);
      ParseFloat(a[1], g);
      Pointer(c.name == "down" ? PointerEvent::Type::Down : PointerEvent::Type::Move,
              {static_cast<float>(f), static_cast<float>(g)});
    } else if (c.name == "up") {
      Pointer(PointerEvent::Type::Up, w_.input().position);
    } else if (c.name == "cell-down" || c.name == "cell-move") {
      return Cell(c.name == "cell-down" ? PointerEvent::Type::Down : PointerEvent::Type::Move, a[0], a[1], err);
    } else if (c.name == "trace") {
      // "trace 0 0 0 1 0 2" presses at the first pair, moves to the other two and releases at the
      // pointer's last position, four frames in all.
      for (std::size_t k = 0; k < a.size(); k += 2)
        if (!Cell(k == 0 ? PointerEvent::Type::Down : PointerEvent::Type::Move, a[k], a[k + 1], err)) return false;
      Pointer(PointerEvent::Type::Up, w_.input().position);
    } else if (c.name == "click") {
      Object* b = w_.FindActiveButton(a[0]);
      if (!b) {
        err = "no active button named '" + a[0] + "'";
        return false;
      }
      // Taken once, before the press, so the release goes to the same point even if the frame in
      // between moves or removes the button.
      const Vec2 p = w_.UiScreenPosition(b);
      Pointer(PointerEvent::Type::Down, p);
      Pointer(PointerEvent::Type::Up, p);
    } else if (c.name == "call") {
      // With no hook this is false and err stays empty, so RunScript falls back to "call failed".
      return h_.call && h_.call(a[0], err);
    } else if (c.name == "store") {
      ParseInt(a[1], n);
      if (h_.store && !h_.store(a[0], static_cast<int>(n))) {
        err = "cannot store " + a[0];
        return false;
      }
    } else if (c.name == "scene") {
      // Loads at once instead of waiting for the end of a frame, so the next command already meets
      // the new scene. No frame is run here.
      w_.LoadSceneNow(a[0]);
    } else if (c.name == "ads") {
      return h_.ads && h_.ads(a, err);
    } else if (c.name == "dump") {
      out_((h_.dump ? h_.dump() : std::string("{}")) + '\n');
    } else if (c.name == "key") {
      const frontend::KeyPress back{frontend::KeyPress::Key::Back};
      // The early return skips the frame below: after a quit the world is not advanced again.
      if (frontend::RouteKey(w_, back, nullptr) == frontend::KeyResult::Quit) {
        quit_ = true;
        return true;
      }
      Frames(1);
    } else if (c.name == "shot") {
      if (!h_.shot || !h_.shot(a[0], err)) {
        if (err.empty()) err = "cannot write " + a[0];
        return false;
      }
    }
    return true;
  }

 private:
  World& w_;
  ScriptHooks& h_;
  const ScriptOutput& out_;
  bool quit_ = false;
};

}  // namespace

// Returns 2 at the first failed command, with its script line in the message, and 0 otherwise. A
// quit through Back is a normal end that drops the remaining commands.
int RunScript(World& world, const std::vector<Command>& commands, ScriptHooks& hooks, const ScriptOutput& out,
              const ScriptOutput& err) {
  Runner r(world, hooks, out);
  for (const Command& c : commands) {
    std::string e;
    if (!r.Run(c, e)) {
      err("script:" + std::to_string(c.line) + ": " + (e.empty() ? c.name + " failed" : e) + '\n');
      return 2;
    }
    if (r.quit()) break;
  }
  return 0;
}

}  // namespace eng::headless
