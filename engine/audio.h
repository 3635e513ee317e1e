#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace eng {

// One-shot sound playback. A clip is a handle from Load; playing it never stops
// a sound that is still playing, so quick repeats overlap. Every play is counted
// per clip, with or without a sound device.
class Audio {
 public:
  using Clip = int;  // 0 = no clip
  virtual ~Audio() = default;
  // A file that cannot be read logs one error line naming it; the clip it
  // returns still counts its plays but stays silent.
  virtual Clip Load(const std::string& path);
  // The front end calls this once the first frame is on screen: slow device
  // work can wait until then.
  virtual void Prepare() {}
  void SetLog(Log* log) { log_ = log; }
  // Makes a clip's samples from its file name (16-bit mono at kToneRate,
  // engine/tone_synth.h); false when it cannot. The game hands one in, so
  // that a front end without files (the page) plays sounds all the same.
  using Synthesizer = bool (*)(std::string_view fileName, std::vector<std::int16_t>& out);
  void SetSynthesizer(Synthesizer s) { synth_ = s; }
  void PlayOneShot(Clip clip, float volume = 1.0f);
  int PlayCount(const std::string& path) const;
  // A short vibration where the device has one (counted everywhere).
  void Buzz(int ms);
  int buzzCount() const { return buzzes_; }

 protected:
  virtual void PlaySamples(Clip /*clip*/, float /*volume*/) {}
  virtual void Vibrate(int /*ms*/) {}
  int buzzes_ = 0;
  std::map<std::string, Clip> byPath_;
  std::map<Clip, int> counts_;
  Clip next_ = 1;
  Log* log_ = nullptr;
  Synthesizer synth_ = nullptr;
};

}  // namespace eng
