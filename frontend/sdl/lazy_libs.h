#pragma once
// SDL_mixer, SDL_image and SDL_ttf, opened at their first use rather than
// linked: their start-up (and that of the codecs and font engines they pull
// in) cost a headless run, which plays no sound and often draws nothing,
// most of its start. The program still needs them where it plays sound,
// draws text or writes a shot; on a machine without them, sound stays off
// and a shot or a window fails with that reason.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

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
  decltype(&IMG_SavePNG_RW) SavePNG_RW;
};

struct FontCalls {
  decltype(&TTF_Init) Init;
  decltype(&TTF_Quit) Quit;
  decltype(&TTF_OpenFontRW) OpenFontRW;
  decltype(&TTF_CloseFont) CloseFont;
  decltype(&TTF_SetFontHinting) SetFontHinting;
  decltype(&TTF_SetFontSize) SetFontSize;
  decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign;
  decltype(&TTF_FontAscent) FontAscent;
  decltype(&TTF_FontHeight) FontHeight;
  decltype(&TTF_GlyphMetrics32) GlyphMetrics32;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped;
};

// The library's calls, opened on the first call of one of its functions
// (thread-safe); null when it cannot be opened, with the reason in `why`.
const MixerCalls* Mixer(std::string* why = nullptr);
const ImageCalls* Images(std::string* why = nullptr);
const FontCalls* Fonts(std::string* why = nullptr);

}  // namespace eng::sdl
