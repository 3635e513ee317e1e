#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio.h"

namespace eng::web {

// One-shot sounds through the page's Web Audio. Nothing is downloaded: the
// page asks for each clip's samples after the first frame (nt_sound), which
// the game's synthesizer makes from its recipes, and starts its audio on the
// first gesture (before that, plays are counted but silent).
class WebAudio : public Audio {
 public:
  WebAudio();
  ~WebAudio() override;
  Clip Load(const std::string& path) override;
  // The clip's 16-bit samples at kToneRate, or nullptr (logged) when the
  // game has no synthesizer or no recipe for its file.
  const std::vector<std::int16_t>* Render(Clip clip);
  int RenderedLength() const { return static_cast<int>(rendered_.size()); }

 protected:
  void PlaySamples(Clip clip, float volume) override;
  void Vibrate(int ms) override;

 private:
  std::vector<std::int16_t> rendered_;
};

}  // namespace eng::web
