#pragma once
#include "engine/audio.h"

namespace eng::web {

// One-shot sounds through the page's Web Audio: the page fetches and decodes
// each clip by its address and starts its audio on the first gesture (before
// that, plays are counted but silent).
class WebAudio : public Audio {
 public:
  Clip Load(const std::string& path) override;

 protected:
  void PlaySamples(Clip clip, float volume) override;
  void Vibrate(int ms) override;
};

}  // namespace eng::web
