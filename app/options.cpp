#include "app/options.h"

#include <charconv>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
bool ToInt(const char* s, long long& v) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, v);
  return ec == std::errc() && p == end && p != s;
}
}  // namespace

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

bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    auto value = [&](const char*& v) {
      if (k + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++k];
      return true;
    };
    const char* v = nullptr;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--autoplay") {
      if (!value(v)) return false;
      if (!ToInt(v, n) || n < 1 || n > 100000) {
        error = "--autoplay needs a count of levels, not '" + std::string(v) + "'";
        return false;
      }
      o.autoplay = static_cast<int>(n);
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ToInt(v, n) || n < 1 || n > 1000000000) {
        error = "--frames needs a count of frames, not '" + std::string(v) + "'";
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--screen") {
      if (!value(v)) return false;
      const char* x = std::strchr(v, 'x');
      long long w = 0, h = 0;
      if (!x || !ToInt(std::string(v, x).c_str(), w) || !ToInt(x + 1, h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--screen needs WIDTHxHEIGHT in pixels (64 to 8192), not '" + std::string(v) + "'";
        return false;
      }
      o.screenW = static_cast<int>(w);
      o.screenH = static_cast<int>(h);
    } else if (a == "--dpi") {
      if (!value(v)) return false;
      if (!ToInt(v, n) || n < 0 || n > 2000) {
        error = "--dpi needs a whole number from 0 to 2000, not '" + std::string(v) + "'";
        return false;
      }
      o.dpi = static_cast<float>(n);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      unsigned long long s = 0;
      const char* end = v + std::strlen(v);
      auto [p, ec] = std::from_chars(v, end, s);
      if (ec != std::errc() || p != end || p == v) {
        error = "--seed needs a whole number, not '" + std::string(v) + "'";
        return false;
      }
      o.seed = s;
    } else if (a == "--data") {
      if (!value(v)) return false;
      // An empty name would quietly mean the player's own folder.
      if (*v == '\0') {
        error = "--data needs a folder, not an empty name";
        return false;
      }
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return false;
      o.assetsDir = v;
    } else if (a == "--config") {
      if (!value(v)) return false;
      o.configFile = v;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (!o.script.empty() && !o.headless) o.headless = true;
  if (o.autoplay && !o.headless) o.headless = true;
  return true;
}

#ifdef __EMSCRIPTEN__
// The page asks whether the game takes an option from its address, so that
// both take exactly the same values. "" when it does, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nt_option_error(const char* flag, const char* value) {
  static std::string error;
  std::string f = flag, v = value;
  char program[] = "numtrail";
  char* argv[] = {program, f.data(), v.data(), nullptr};
  AppOptions ignored;
  error.clear();
  if (!ParseOptions(3, argv, ignored, error) && error.empty()) error = "not taken";
  return error.c_str();
}
#endif
