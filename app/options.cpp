/*
 * Turns the command line into an AppOptions, or into a message saying why it can't. ParseOptions
 * walks the words left to right: TakeSwitch handles options that stand alone, and other words are
 * looked up in kCountOptions or kValueOptions, whose entry checks the next word and stores it.
 * Readers report through the shared error string and a false return, which ends the walk at the
 * first bad word. In a page build, nt_option_error sends one flag and value through the same walk.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

const char* UsageText() {
  return "usage: numtrail [options]\n"
         "  --headless            run without a window (for scripts and tests)\n"
         "  --script FILE|-       run a script of commands (headless)\n"
         "  --autoplay N          play N levels from the stored one (headless)\n"
         "  --screen WxH          device screen in pixels (default 1080x2340)\n"
         "  --dpi N               screen density in dots per inch (default 420; 0: not reported)\n"
         "  --seed N              seed the random source for this run\n"
         "  --data DIR            folder of the saved progress (default: the user's preference folder)\n"
         "  --assets DIR          root of the game's assets (default: the shipped assets)\n"
         "  --config FILE         configuration file (default: ASSETS/config.ini)\n"
         "  --debug               developer keys in the window (T reveal, H hint, A label hint, R reset)\n"
         "  --frames N            close the window after N frames (smoke runs, start-up timing)\n"
         "  --help                show this text\n";
}

namespace {

bool ToInt(const char* s, long long& v) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, v);
  // from_chars skips no spaces and takes no leading plus, and p must reach the end, so "12x", "
  // 12" and an empty word all fail, as does a number too big for long long.
  return ec == std::errc() && p == end && p != s;
}

// A whole number from lo to hi.
bool InRange(const char* v, long long lo, long long hi, long long& n) { return ToInt(v, n) && n >= lo && n <= hi; }

// The options that take no value; false when `a` is none of them.
bool TakeSwitch(const std::string& a, AppOptions& o) {
  if (a == "--help" || a == "-h") {
    o.help = true;
  } else if (a == "--headless") {
    o.headless = true;
  } else if (a == "--debug") {
    o.debug = true;
  } else {
    return false;
  }
  return true;
}

// Each reader takes an option's value into the options, or says why not.
using ValueReader = bool (*)(const char* v, AppOptions& o, std::string& error);

// False, with "FLAG needs WHAT, not 'VALUE'".
bool Refuse(const char* flag, const char* what, const char* v, std::string& error) {
  error = std::string(flag) + " needs " + what + ", not '" + v + "'";
  return false;
}

bool ReadScreen(const char* v, AppOptions& o, std::string& error) {
  const char* x = std::strchr(v, 'x');
  long long w = 0, h = 0;
  // Splits at the first x: "1080x2340" gives 1080 and 2340, while "100x200x3" leaves "200x3",
  // which ToInt refuses. The sizes are stored only once both have passed.
  if (!x || !InRange(std::string(v, x).c_str(), 64, 8192, w) || !InRange(x + 1, 64, 8192, h))
    return Refuse("--screen", "WIDTHxHEIGHT in pixels (64 to 8192)", v, error);
  o.screenW = static_cast<int>(w);
  o.screenH = static_cast<int>(h);
  return true;
}

bool ReadSeed(const char* v, AppOptions& o, std::string& error) {
  unsigned long long s = 0;
  const char* end = v + std::strlen(v);
  auto [p, ec] = std::from_chars(v, end, s);
  // Parsed as unsigned rather than through ToInt, so seeds above the long long range are accepted
  // and "-1" is refused.
  if (ec != std::errc() || p != end || p == v) return Refuse("--seed", "a whole number", v, error);
  o.seed = s;
  return true;
}

bool ReadData(const char* v, AppOptions& o, std::string& error) {
  // An empty name would quietly mean the player's own folder.
  if (*v == '\0') {
    error = "--data needs a folder, not an empty name";
    return false;
  }
  o.dataDir = v;
  return true;
}

// The options whose value is a whole number from lo to hi.
struct CountOption {
  const char* flag;
  // Both ends are allowed. keep narrows n to the option's own type, so hi must fit it: 1000000000
  // for --frames still fits a 32-bit int.
  long long lo, hi;
  const char* what;  // what the value must be, for the message
  void (*keep)(AppOptions& o, long long n);
};

const CountOption kCountOptions[] = {
    {"--autoplay", 1, 100000, "a count of levels",
     [](AppOptions& o, long long n) { o.autoplay = static_cast<int>(n); }},
    {"--frames", 1, 1000000000, "a count of frames",
     [](AppOptions& o, long long n) { o.frames = static_cast<int>(n); }},
    {"--dpi", 0, 2000, "a whole number from 0 to 2000",
     [](AppOptions& o, long long n) { o.dpi = static_cast<float>(n); }},
};

bool ReadCount(const CountOption& c, const char* v, AppOptions& o, std::string& error) {
  long long n = 0;
  if (!InRange(v, c.lo, c.hi, n)) return Refuse(c.flag, c.what, v, error);
  c.keep(o, n);
  return true;
}

struct ValueOption {
  const char* flag;
  ValueReader read;
};

const ValueOption kValueOptions[] = {
    {"--script",
     [](const char* v, AppOptions& o, std::string&) {
       o.script = v;
       return true;
     }},
    {"--screen", ReadScreen},
    {"--seed", ReadSeed},
    {"--data", ReadData},
    {"--assets",
     [](const char* v, AppOptions& o, std::string&) {
       o.assetsDir = v;
       return true;
     }},
    {"--config",
     [](const char* v, AppOptions& o, std::string&) {
       o.configFile = v;
       return true;
     }},
};

// The entry of the option `a` in either table; none for any other word.
const CountOption* CountFor(const std::string& a) {
  for (const CountOption& c : kCountOptions)
    if (a == c.flag) return &c;
  return nullptr;
}

const ValueOption* ValueFor(const std::string& a) {
  for (const ValueOption& opt : kValueOptions)
    if (a == opt.flag) return &opt;
  return nullptr;
}

}  // namespace

// Options are stored as they are read, so a false return can leave earlier ones set in o. A
// repeated option keeps its last value.
bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (TakeSwitch(a, o)) continue;
    const CountOption* count = CountFor(a);
    const ValueOption* value = ValueFor(a);
    if (!count && !value) {
      error = "unknown option '" + a + "'";
      return false;
    }
    if (k + 1 >= argc) {
      error = a + " needs a value";
      return false;
    }
    // The next word is the value whatever it looks like: "--script --debug" names a script
    // "--debug". Advancing k keeps the loop from reading it again as an option.
    const char* v = argv[++k];
    if (!(count ? ReadCount(*count, v, o, error) : value->read(v, o, error))) return false;
  }
  // Done after the loop so that the order of the words doesn't matter: a script or an autoplay
  // count turns headless on by itself.
  if (!o.script.empty() && !o.headless) o.headless = true;
  if (o.autoplay && !o.headless) o.headless = true;
  return true;
}

#ifdef __EMSCRIPTEN__
// The page asks whether the game takes an option from its address, so that
// both take exactly the same values. "" when it does, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nt_option_error(const char* flag, const char* value) {
  // Static because the caller gets a pointer into it; the text holds until the next call.
  static std::string error;
  std::string f = flag, v = value;
  char program[] = "numtrail";
  // Laid out like a real command line, with the program name in the slot ParseOptions skips.
  char* argv[] = {program, f.data(), v.data(), nullptr};
  AppOptions ignored;
  error.clear();
  // An empty answer means accepted, so a refusal must never come back without text.
  if (!ParseOptions(3, argv, ignored, error) && error.empty()) error = "not taken";
  return error.c_str();
}
#endif
