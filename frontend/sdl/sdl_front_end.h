#pragma once
#include "frontend/front_end.h"
#include "frontend/posix/read_file.h"

namespace eng::sdl {

class SdlAudio;

// The desktop: a window, SDL_mixer sound, the system's address opener, the
// store as a file in the user's preference folder.
class SdlFrontEnd : public FrontEnd {
 public:
  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override;
  std::unique_ptr<Audio> MakeAudio(Log& log) override;
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) override;
  const FileReader& Files() const override { return files_; }
  std::unique_ptr<ShotWriter> MakeShotWriter(Log& log, const Assets& assets) override;
  std::string ProgramFolder() const override;
  bool ErrorIsTerminal() const override;
  int Run(World& world, const RunOptions& options) override;

 private:
  PosixFileReader files_;
  SdlAudio* audio_ = nullptr;  // owned by the app; told at exit to leave the device
};

// Where the desktop keeps a player's data (made on first use).
std::string DesktopPreferenceFolder();

// Offscreen frames with the software painter and the bundled fonts.
std::unique_ptr<ShotWriter> MakeOffscreenShots(Log& log, const Assets& assets);

}  // namespace eng::sdl
