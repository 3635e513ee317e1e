#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"

struct Mix_Chunk;

namespace eng::sdl {

struct MixerCalls;

// One-shot sounds on SDL_mixer (opened with the device). The device opens on the first Load (or, when
// deferred, at Prepare: the window calls it once the first frame is shown,
// so that probing sound drivers does not hold the first frame); without
// one (no sound card, SDL_AUDIODRIVER=dummy, CI) everything stays silent and
// plays are still counted. A clip whose file is missing or unreadable logs one
// error line naming the file and then plays silently.
class SdlAudio : public eng::Audio {
 public:
  explicit SdlAudio(eng::Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  Clip Load(const std::string& path) override;
  void Prepare() override;

  // Opens the device at Prepare (or the first play) instead of the first Load.
  void SetDeferred(bool deferred) { deferred_ = deferred; }
  // The process ends right after this object: the destructor silences the
  // sounds but does not wait for the device to close.
  void LeaveDeviceAtExit() { leaveAtExit_ = true; }

  bool deviceOpen() const { return deviceOpen_; }
  // Clips that decoded and can make sound (tests).
  bool HasSamples(Clip clip) const;
  // Sounds audible right now (overlapping plays count one each).
  int VoicesPlaying() const;

 protected:
  void PlaySamples(Clip clip, float volume) override;

 private:
  void OpenDevice();
  bool CheckWav(const std::string& path, const std::string& bytes);
  void Decode(Clip clip, const std::string& path, const std::string& bytes);

  struct Waiting {
    Clip clip;
    std::string path;
    std::string bytes;
  };

  eng::Log& log_;
  const MixerCalls* mix_ = nullptr;  // opened with the device
  bool triedDevice_ = false;
  bool deviceOpen_ = false;
  bool subsystemUp_ = false;
  bool deferred_ = false;
  bool leaveAtExit_ = false;
  std::vector<Waiting> waiting_;
  std::map<Clip, Mix_Chunk*> chunks_;
};

}  // namespace eng::sdl
