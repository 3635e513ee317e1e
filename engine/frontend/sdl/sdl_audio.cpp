/*
 * Load returns the base class's clip unchanged; the log is kept by reference, so it must outlive
 * this object.
 */
#include "engine/frontend/sdl/sdl_audio.h"

namespace eng::sdl {

SdlAudio::SdlAudio(eng::Log& log) : log_(log) {}
SdlAudio::~SdlAudio() = default;
eng::Audio::Clip SdlAudio::Load(const std::string& path) { return eng::Audio::Load(path); }
bool SdlAudio::HasSamples(Clip) const { return false; }
void SdlAudio::PlaySamples(Clip, float) {}
void SdlAudio::OpenDevice() {}

}  // namespace eng::sdl
