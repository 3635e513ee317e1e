#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Command-line options of numtrail.
struct AppOptions {
  bool headless = false;
  bool help = false;
  bool debug = false;
  std::string script;  // file, or "-" for standard input
  int screenW = 1080;
  int screenH = 2340;
  float dpi = 420.0f;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string assetsDir;
  std::string configFile;
  int autoplay = 0;  // levels to play (headless)
  int frames = 0;    // above 0: the window closes after that many frames
};

// Parses argv; on failure returns false with a message in `error`.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* UsageText();
