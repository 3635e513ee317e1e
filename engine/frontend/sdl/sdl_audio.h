#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"

struct Mix_Chunk;

namespace eng::sdl {

// One-shot sounds on SDL_mixer. The device opens on the first Load; without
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

  bool deviceOpen() const { return deviceOpen_; }
  // Clips that decoded and can make sound (tests).
  bool HasSamples(Clip clip) const;
  // Sounds audible right now (overlapping plays count one each).
  int VoicesPlaying() const;

 protected:
  void PlaySamples(Clip clip, float volume) override;

 private:
  void OpenDevice();

  eng::Log& log_;
  bool triedDevice_ = false;
  bool deviceOpen_ = false;
  bool subsystemUp_ = false;
  std::map<Clip, Mix_Chunk*> chunks_;
};

}  // namespace eng::sdl
