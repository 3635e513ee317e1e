#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/draw_list.h"
#include "engine/file_reader.h"
#include "engine/log.h"
#include "engine/open_url.h"
#include "engine/settings_store.h"
#include "frontend/headless/script.h"

namespace eng {

class World;

// Frames drawn without a window, for the script driver's `shot`.
class ShotWriter {
 public:
  virtual ~ShotWriter() = default;
  virtual bool WritePng(const DrawList& list, const std::string& path, std::string& error) = 0;
};

// What the interactive loop needs beyond the world.
struct RunOptions {
  std::string title = "Number Trail";
  // The window's icon (an empty list: the system's own); a page has its own.
  DrawList icon;
  std::function<void(char key)> onDebugKey;  // null unless debugging
  int maxFrames = 0;                         // above 0: leave after that many frames
  // The script driver's hooks, for front ends that take scripts on the
  // running game (the page's numtrail.script); `shot` is not among them.
  headless::ScriptHooks scripts;
};

// A platform the game runs on: the services it supplies and its frame loop.
// The app asks for each service once at start-up; everything platform
// specific stays behind this.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The persisted store: in dataDir when given, else where this platform
  // keeps a player's data. Reports through log what it cannot do; null
  // when the game must not run (another game owns the data folder).
  virtual std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) = 0;
  virtual std::unique_ptr<Audio> MakeAudio(Log& log) = 0;
  virtual std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) = 0;
  // How files are read here: the assets, the configuration, a script.
  virtual const FileReader& Files() const = 0;
  // Offscreen frames; null when this platform cannot draw them.
  virtual std::unique_ptr<ShotWriter> MakeShotWriter(Log& /*log*/, const Assets& /*assets*/) { return nullptr; }
  // The folder the program was started from ("" when unknown): an installed
  // game finds its assets relative to it.
  virtual std::string ProgramFolder() const { return ""; }
  // Whether work may run on threads of its own (the ad stand-ins' reports).
  virtual bool HasThreads() const { return true; }
  // Whether a progress line may be redrawn in place on standard error.
  virtual bool ErrorIsTerminal() const { return false; }
  // Runs the game for a player until they leave; the process exit code.
  virtual int Run(World& world, const RunOptions& options) = 0;
};

// The platform linked into this build: the window, the page, or the command
// line under node.
std::unique_ptr<FrontEnd> MakePlatformFrontEnd();

}  // namespace eng
