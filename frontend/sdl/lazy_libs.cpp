/*
 * Opens a shared library on first demand and turns its exported symbols into a table of typed
 * function pointers. Each accessor owns a static table and a static opener; the opener runs the
 * load and the lookups once, and later calls only read the stored outcome. A caller gets the table
 * only if every listed symbol was found, otherwise null and the reason. A failure lasts as long as
 * a success: nothing tries again within the process.
 */
#include "frontend/sdl/lazy_libs.h"

#include <dlfcn.h>

#include <mutex>

namespace eng::sdl {

namespace {

// The libraries' runtime names, as the linker would record them: every 2.x
// release keeps them.
static_assert(SDL_MIXER_MAJOR_VERSION == 2 && SDL_IMAGE_MAJOR_VERSION == 2 && SDL_TTF_MAJOR_VERSION == 2);
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
constexpr const char* kImageFile = "libSDL2_image-2.0.so.0";
constexpr const char* kFontFile = "libSDL2_ttf-2.0.so.0";

// Opens `file` once and looks up every call with `find`; false (and the
// reason) when the library or one of its calls is missing.
class Opened {
 public:
  template <class Find>
  bool Open(const char* file, Find&& find) {
    // Concurrent first callers wait here until the one running the lambda is done, so ok_ and why_
    // are settled before anyone reads them.
    std::call_once(once_, [&] {
      void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
      if (!lib) {
        const char* e = dlerror();
        why_ = e ? e : (std::string("cannot open ") + file);
        return;
      }
      const char* missing = nullptr;
      auto sym = [&](const char* name) {
        void* p = dlsym(lib, name);
        // Only the first missing name is kept, yet the lookups run on, so a slot may end up null;
        // the ok_ test keeps callers from such a table.
        if (!p && !missing) missing = name;
        return p;
      };
      find(sym);
      if (missing) {
        why_ = std::string(file) + " has no " + missing;
        return;  // kept open: its constructors have run, and closing gains nothing
      }
      ok_ = true;
    });
    return ok_;
  }
  const std::string& why() const { return why_; }

 private:
  std::once_flag once_;
  bool ok_ = false;
  std::string why_;
};

// T comes from the slot, so the untyped pointer takes the signature the library's header declares.
template <class T>
void Take(T& slot, void* p) {
  slot = reinterpret_cast<T>(p);
}

}  // namespace

const MixerCalls* Mixer(std::string* why) {
  // Static, so the lambda can fill it without a capture and the returned address stays valid
  // between calls.
  static MixerCalls calls{};
  static Opened opened;
  const bool ok = opened.Open(kMixerFile, [](auto&& sym) {
    Take(calls.OpenAudio, sym("Mix_OpenAudio"));
    Take(calls.CloseAudio, sym("Mix_CloseAudio"));
    Take(calls.AllocateChannels, sym("Mix_AllocateChannels"));
    Take(calls.LoadWAV_RW, sym("Mix_LoadWAV_RW"));
    Take(calls.FreeChunk, sym("Mix_FreeChunk"));
    Take(calls.PlayChannelTimed, sym("Mix_PlayChannelTimed"));
    Take(calls.HaltChannel, sym("Mix_HaltChannel"));
    Take(calls.Playing, sym("Mix_Playing"));
    Take(calls.Volume, sym("Mix_Volume"));
    Take(calls.GroupAvailable, sym("Mix_GroupAvailable"));
    Take(calls.GroupOldest, sym("Mix_GroupOldest"));
  });
  if (!ok && why) *why = opened.why();
  return ok ? &calls : nullptr;
}

const ImageCalls* Images(std::string* why) {
  static ImageCalls calls{};
  static Opened opened;
  const bool ok = opened.Open(kImageFile, [](auto&& sym) {
    Take(calls.Load, sym("IMG_Load"));
    Take(calls.SavePNG, sym("IMG_SavePNG"));
    Take(calls.SavePNG_RW, sym("IMG_SavePNG_RW"));
  });
  if (!ok && why) *why = opened.why();
  return ok ? &calls : nullptr;
}

const FontCalls* Fonts(std::string* why) {
  static FontCalls calls{};
  static Opened opened;
  // One name the installed library does not export turns the whole table down, even for callers
  // that never use that call.
  const bool ok = opened.Open(kFontFile, [](auto&& sym) {
    Take(calls.Init, sym("TTF_Init"));
    Take(calls.Quit, sym("TTF_Quit"));
    Take(calls.OpenFontRW, sym("TTF_OpenFontRW"));
    Take(calls.CloseFont, sym("TTF_CloseFont"));
    Take(calls.SetFontHinting, sym("TTF_SetFontHinting"));
    Take(calls.SetFontSize, sym("TTF_SetFontSize"));
    Take(calls.SetFontWrappedAlign, sym("TTF_SetFontWrappedAlign"));
    Take(calls.FontAscent, sym("TTF_FontAscent"));
    Take(calls.FontHeight, sym("TTF_FontHeight"));
    Take(calls.GlyphMetrics32, sym("TTF_GlyphMetrics32"));
    Take(calls.RenderUTF8_Blended, sym("TTF_RenderUTF8_Blended"));
    Take(calls.RenderUTF8_Blended_Wrapped, sym("TTF_RenderUTF8_Blended_Wrapped"));
  });
  if (!ok && why) *why = opened.why();
  return ok ? &calls : nullptr;
}

}  // namespace eng::sdl
