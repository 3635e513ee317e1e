/*
 * Hands out one clip number per path and counts plays by clip, so PlayCount goes from path to clip
 * to count.
 */
#include "engine/audio.h"

#include <cstdio>

namespace eng {

Audio::Clip Audio::Load(const std::string& path) {
  auto it = byPath_.find(path);
  if (it != byPath_.end()) return it->second;
  const Clip c = next_++;
  // Stored before the file is tried, so a later Load of a missing file returns this clip without a
  // second error line.
  byPath_[path] = c;
  if (!log_) return c;
  if (std::FILE* f = std::fopen(path.c_str(), "rb"))
    std::fclose(f);
  else
    log_->Error("cannot load the sound " + path);
  return c;
}

void Audio::PlayOneShot(Clip clip, float volume) {
  if (clip == 0) return;
  ++counts_[clip];
  PlaySamples(clip, volume);
}

void Audio::Buzz(int ms) {
  ++buzzes_;
  Vibrate(ms);
}

int Audio::PlayCount(const std::string& path) const {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) return 0;
  auto c = counts_.find(it->second);
  return c == counts_.end() ? 0 : c->second;
}

}  // namespace eng
