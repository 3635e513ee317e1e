/*
 * Makes the desktop's services and runs the window. The store, sound, address opener and shot
 * writer are each handed over as a unique_ptr, so the caller owns them. Run copies the caller's
 * options and the font paths into a WindowOptions and stays in RunWindowed until the window is
 * done, then returns its status. MakeAudio leaves a bare pointer in audio_ for Run, so the sound
 * object must still be alive when RunWindowed returns; without a MakeAudio call the pointer is
 * null and Run skips it.
 */
#include "frontend/sdl/sdl_front_end.h"

#include <unistd.h>

#include "frontend/posix/file_store.h"
#include "frontend/posix/program_folder.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/pref_path.h"
#include "frontend/sdl/sdl_audio.h"
#include "frontend/sdl/sdl_url.h"
#include "frontend/sdl/window_app.h"

namespace eng::sdl {

namespace {

// The painter and its fonts are made at the first shot: most runs take none.
class OffscreenShots : public ShotWriter {
 public:
  // The font paths are worked out here and kept as strings, so the log has to outlive this object
  // but the assets do not.
  OffscreenShots(Log& log, const Assets& assets)
      : log_(log),
        regular_(assets.FilePath("fonts/Roboto-Regular.ttf")),
        bold_(assets.FilePath("fonts/Roboto-Bold.ttf")) {}
  bool WritePng(const DrawList& list, const std::string& path, std::string& error) override {
    if (!offscreen_) offscreen_ = std::make_unique<Offscreen>(log_, regular_, bold_);
    return offscreen_->WritePng(list, path, error);
  }

 private:
  Log& log_;
  std::string regular_;
  std::string bold_;
  std::unique_ptr<Offscreen> offscreen_;
};

}  // namespace

std::string DesktopPreferenceFolder() { return PrefPath("NumberTrail", "numtrail"); }

std::unique_ptr<ShotWriter> MakeOffscreenShots(Log& log, const Assets& assets) {
  return std::make_unique<OffscreenShots>(log, assets);
}

std::unique_ptr<SettingsStore> SdlFrontEnd::OpenStore(const std::string& dataDir, Log& log) {
  // The preference folder is asked for only when dataDir is empty, so a run given its own folder
  // does not make one.
  return frontend::OpenFileStore(dataDir, dataDir.empty() ? DesktopPreferenceFolder() : "", log);
}

std::unique_ptr<Audio> SdlFrontEnd::MakeAudio(Log& log) {
  auto audio = std::make_unique<SdlAudio>(log);
  audio->SetLog(&log);
  audio->SetDeferred(true);  // opened once the first frame is up
  audio_ = audio.get();
  return audio;
}

std::unique_ptr<UrlOpener> SdlFrontEnd::MakeUrlOpener(Log& log) { return std::make_unique<SdlUrlOpener>(log); }

std::unique_ptr<ShotWriter> SdlFrontEnd::MakeShotWriter(Log& log, const Assets& assets) {
  return MakeOffscreenShots(log, assets);
}

std::string SdlFrontEnd::ProgramFolder() const { return frontend::ProgramFolder(); }

bool SdlFrontEnd::ErrorIsTerminal() const { return ::isatty(STDERR_FILENO) == 1; }

int SdlFrontEnd::Run(World& world, const RunOptions& options) {
  WindowOptions wo;
  wo.title = options.title;
  wo.regularFont = world.assets().FilePath("fonts/Roboto-Regular.ttf");
  wo.boldFont = world.assets().FilePath("fonts/Roboto-Bold.ttf");
  wo.onDebugKey = options.onDebugKey;
  wo.icon = options.icon;
  wo.maxFrames = options.maxFrames;
  const int status = RunWindowed(world, wo);
  // Progress is on disk already; nothing is left for the sound device to do.
  if (audio_) audio_->LeaveDeviceAtExit();
  return status;
}

}  // namespace eng::sdl
