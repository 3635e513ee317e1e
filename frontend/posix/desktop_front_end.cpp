#include "frontend/posix/desktop_front_end.h"

#include <dlfcn.h>
#include <unistd.h>

#include "engine/world.h"
#include "frontend/posix/file_store.h"
#include "frontend/posix/program_folder.h"

#ifndef NUMTRAIL_WINDOW_MODULE_RELATIVE
#define NUMTRAIL_WINDOW_MODULE_RELATIVE "../lib/numtrail"
#endif

namespace eng::frontend {

namespace {

// Shots through the window module, opened at the first shot: most runs take none.
class ModuleShots : public ShotWriter {
 public:
  ModuleShots(DesktopFrontEnd& desktop, Log& log, const Assets& assets)
      : desktop_(desktop), log_(log), assets_(assets) {}
  // A failed attempt leaves shots_ null, so the next shot asks again; Window then answers from its
  // stored result without a second load.
  bool WritePng(const DrawList& list, const std::string& path, std::string& error) override {
    if (!shots_) {
      std::string why;
      FrontEnd* window = desktop_.Window(why);
      if (window) shots_ = window->MakeShotWriter(log_, assets_);
      if (!shots_) {
        error = "cannot write " + path + ": " + (window ? "the window module draws no shots" : why);
        return false;
      }
    }
    return shots_->WritePng(list, path, error);
  }

 private:
  // Held by reference: the front end, the log and the assets must outlive this writer.
  DesktopFrontEnd& desktop_;
  Log& log_;
  const Assets& assets_;
  std::unique_ptr<ShotWriter> shots_;
};

}  // namespace

DesktopFrontEnd::DesktopFrontEnd() = default;
// The module stays loaded to the end: SDL leaves handlers of its own behind.
DesktopFrontEnd::~DesktopFrontEnd() = default;

FrontEnd* DesktopFrontEnd::Window(std::string& why) {
  if (!tried_) {
    // Set before the attempt, so a failure is final for this object and later callers get the same
    // reason.
    tried_ = true;
    const std::string path = FindWindowModule(ProgramFolder(), NUMTRAIL_WINDOW_MODULE_RELATIVE);
    // RTLD_NOW resolves the module's functions here, so a missing one fails the load instead of
    // stopping the game later.
    void* lib = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = lib ? reinterpret_cast<WindowModuleEntry>(::dlsym(lib, kWindowModuleEntry)) : nullptr;
    if (entry) window_.reset(entry());
    if (!window_) {
      // Null when the library loaded but its entry returned no front end; the message then ends at
      // the path.
      const char* err = ::dlerror();
      why_ = path.empty() ? std::string("the window module ") + kWindowModuleFile + " is not installed"
                          : "cannot open the window module " + path + (err ? std::string(": ") + err : "");
    }
  }
  why = why_;
  return window_.get();
}

std::unique_ptr<SettingsStore> DesktopFrontEnd::OpenStore(const std::string& dataDir, Log& log) {
  if (!dataDir.empty()) return OpenFileStore(dataDir, "", log);
  std::string why;
  if (FrontEnd* window = Window(why)) return window->OpenStore(dataDir, log);
  log.Error(why);
  // With both folders empty this gives a store in memory, so the game still runs but its progress
  // ends with it.
  return OpenFileStore("", "", log);
}

std::unique_ptr<Audio> DesktopFrontEnd::MakeAudio(Log& log) {
  std::string why;
  if (FrontEnd* window = Window(why)) return window->MakeAudio(log);
  log.Warn("sound is off: " + why);
  auto audio = std::make_unique<Audio>();
  audio->SetLog(&log);
  return audio;
}

std::unique_ptr<UrlOpener> DesktopFrontEnd::MakeUrlOpener(Log& log) {
  std::string why;
  if (FrontEnd* window = Window(why)) return window->MakeUrlOpener(log);
  return std::make_unique<UrlOpener>();
}

std::unique_ptr<ShotWriter> DesktopFrontEnd::MakeShotWriter(Log& log, const Assets& assets) {
  return std::make_unique<ModuleShots>(*this, log, assets);
}

std::string DesktopFrontEnd::ProgramFolder() const { return frontend::ProgramFolder(); }

bool DesktopFrontEnd::ErrorIsTerminal() const { return ::isatty(STDERR_FILENO) == 1; }

int DesktopFrontEnd::Run(World& world, const RunOptions& options) {
  std::string why;
  FrontEnd* window = Window(why);
  if (!window) {
    world.log().Error("cannot open a window: " + why);
    // The exit status of a run that never opened its window.
    return 1;
  }
  return window->Run(world, options);
}

}  // namespace eng::frontend

namespace eng {

std::unique_ptr<FrontEnd> MakePlatformFrontEnd() { return std::make_unique<frontend::DesktopFrontEnd>(); }

}  // namespace eng
