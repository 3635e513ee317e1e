#include "frontend/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "frontend/posix/read_file.h"
#include "frontend/sdl/lazy_libs.h"

namespace eng::sdl {

namespace {

// Enough voices for a burst of clicks; grows on demand up to the cap.
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;

bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

SdlAudio::SdlAudio(eng::Log& log) : log_(log) {}

SdlAudio::~SdlAudio() {
  // Chunks come only from an open device, which means the library is there.
  if (deviceOpen_) mix_->HaltChannel(-1);
  for (auto& c : chunks_) mix_->FreeChunk(c.second);
  chunks_.clear();
  // Closing the device waits for the sound thread; a process on its way out
  // leaves that to the system.
  if (leaveAtExit_) return;
  if (deviceOpen_) mix_->CloseAudio();
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::OpenDevice() {
  if (triedDevice_) return;
  triedDevice_ = true;
  std::string why;
  mix_ = Mixer(&why);
  if (!mix_) {
    log_.Info("sound is off: " + why);
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Info(std::string("sound is off: ") + SDL_GetError());
    return;
  }
  subsystemUp_ = true;
  // A short buffer keeps the click close to the press.
  if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
    log_.Info(std::string("sound is off: ") + SDL_GetError());
    return;
  }
  deviceOpen_ = true;
  mix_->AllocateChannels(kChannels);
}

eng::Audio::Clip SdlAudio::Load(const std::string& path) {
  // The base class would log a missing file too; this class says it once itself.
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  const Clip clip = next_++;
  byPath_[path] = clip;

  // One read at the file's size (a byte-wise stream read took ten times as long).
  eng::FileRead file = eng::ReadRegularFile(path, std::numeric_limits<std::size_t>::max());
  if (!file.ok || file.text.empty()) {
    log_.Error("cannot load the sound " + path + (file.ok ? ": the file is empty" : ": cannot open the file"));
    return clip;
  }
  const std::string& bytes = file.text;
  if (!deferred_) OpenDevice();
  if (deviceOpen_) {
    Decode(clip, path, bytes);
  } else if (deferred_ && !triedDevice_) {
    // Decoded for the device once it is open; a broken file is still
    // reported now.
    if (EndsWith(path, ".wav") && !CheckWav(path, bytes)) return clip;
    waiting_.push_back({clip, path, std::move(file.text)});
  } else if (EndsWith(path, ".wav")) {
    // No device to decode for, but a broken asset should still be reported.
    CheckWav(path, bytes);
  }
  return clip;
}

bool SdlAudio::CheckWav(const std::string& path, const std::string& bytes) {
  SDL_AudioSpec format;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &buf, &len)) {
    log_.Error("cannot load the sound " + path + ": " + SDL_GetError());
    return false;
  }
  SDL_FreeWAV(buf);
  return true;
}

void SdlAudio::Decode(Clip clip, const std::string& path, const std::string& bytes) {
  Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) {
    log_.Error("cannot load the sound " + path + ": " + SDL_GetError());
    return;
  }
  chunks_[clip] = chunk;
}

void SdlAudio::Prepare() {
  if (triedDevice_) return;
  OpenDevice();
  if (deviceOpen_)
    for (const Waiting& w : waiting_) Decode(w.clip, w.path, w.bytes);
  waiting_.clear();
}

bool SdlAudio::HasSamples(Clip clip) const { return chunks_.count(clip) != 0; }

int SdlAudio::VoicesPlaying() const { return deviceOpen_ ? mix_->Playing(-1) : 0; }

void SdlAudio::PlaySamples(Clip clip, float volume) {
  if (deferred_ && !triedDevice_) Prepare();  // a sound before the first frame
  if (!deviceOpen_) return;
  auto it = chunks_.find(clip);
  if (it == chunks_.end()) return;
  int channel = mix_->GroupAvailable(-1);
  if (channel < 0) {
    const int have = mix_->AllocateChannels(-1);
    if (have < kMaxChannels) {
      mix_->AllocateChannels(std::min(kMaxChannels, have * 2));
      channel = mix_->GroupAvailable(-1);
    }
  }
  // Every voice busy at the cap: the oldest sound gives way to the new one.
  if (channel < 0) channel = mix_->GroupOldest(-1);
  if (channel < 0) return;
  mix_->Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  mix_->PlayChannelTimed(channel, it->second, 0, -1);
}

}  // namespace eng::sdl
