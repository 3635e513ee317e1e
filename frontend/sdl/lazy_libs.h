#pragma once
// SDL_mixer and SDL_image, opened at their first use rather than linked:
// their start-up (and that of the codecs they pull in) cost a headless run,
// which plays no sound and often writes no picture, most of its start.
// The program still needs them where it plays sound or writes a shot; on a
// machine without them, sound stays off and a shot fails with that reason.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <string>

namespace eng::sdl {

struct MixerCalls {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_GroupAvailable) GroupAvailable;
  decltype(&Mix_GroupOldest) GroupOldest;
};

struct ImageCalls {
  decltype(&IMG_Load) Load;
  decltype(&IMG_SavePNG) SavePNG;
};

// The library's calls, opened on the first call of either (thread-safe);
// null when it cannot be opened, with the reason in `why`.
const MixerCalls* Mixer(std::string* why = nullptr);
const ImageCalls* Images(std::string* why = nullptr);

}  // namespace eng::sdl
