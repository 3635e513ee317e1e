#pragma once
#include <memory>
#include <string>

#include "frontend/front_end.h"
#include "frontend/posix/read_file.h"

namespace eng::frontend {

// The program's desktop. The window, the sound device, the address opener,
// the preference folder and the shots come from the window module (SDL and
// the fifty libraries it needs), opened at the first of them; the files and a
// store in a given folder need none of it, so a headless run without shots
// never loads it.
class DesktopFrontEnd : public FrontEnd {
 public:
  DesktopFrontEnd();
  ~DesktopFrontEnd() override;

  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override;
  std::unique_ptr<Audio> MakeAudio(Log& log) override;
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) override;
  const FileReader& Files() const override { return files_; }
  std::unique_ptr<ShotWriter> MakeShotWriter(Log& log, const Assets& assets) override;
  std::string ProgramFolder() const override;
  bool ErrorIsTerminal() const override;
  int Run(World& world, const RunOptions& options) override;

  // The window module's front end, opened on first use; null (the reason in
  // `why`) when the module cannot be loaded.
  FrontEnd* Window(std::string& why);

 private:
  PosixFileReader files_;
  std::unique_ptr<FrontEnd> window_;
  bool tried_ = false;
  std::string why_;
};

// The call the window module exports (frontend/sdl/window_module.cpp): a
// new desktop front end (SDL's), owned by the caller.
inline constexpr const char* kWindowModuleEntry = "numtrail_window_front_end";
using WindowModuleEntry = FrontEnd* (*)();

}  // namespace eng::frontend
