#include "frontend/sdl/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "frontend/pointer_map.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/partial_repaint.h"
#include "frontend/sdl/shown_frame.h"

namespace eng::sdl {

using frontend::Letterbox;
using frontend::PointerMap;
using frontend::RawPointer;

namespace {

// Bars around the device screen: darker than any background the game uses.
constexpr eng::Color kBars{6, 8, 12, 255};
constexpr double kMaxFrameSeconds = 0.1;

// The first window size: the device screen scaled down to fit the desktop
// with a margin (never scaled up: a tablet profile stays at its own size if
// it fits).
void InitialSize(int screenW, int screenH, int& w, int& h) {
  SDL_Rect usable{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 1024};
  const float s = std::min({1.0f, usable.w * 0.95f / screenW, usable.h * 0.92f / screenH});
  w = std::max(1, static_cast<int>(std::lround(screenW * s)));
  h = std::max(1, static_cast<int>(std::lround(screenH * s)));
}

std::optional<RawPointer> ToRaw(const SDL_Event& ev) {
  RawPointer p;
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      p.kind = ev.type == SDL_MOUSEBUTTONDOWN ? RawPointer::Kind::MouseDown : RawPointer::Kind::MouseUp;
      p.x = static_cast<float>(ev.button.x);
      p.y = static_cast<float>(ev.button.y);
      p.fromTouch = ev.button.which == SDL_TOUCH_MOUSEID;
      return p;
    case SDL_MOUSEMOTION:
      p.kind = RawPointer::Kind::MouseMove;
      p.x = static_cast<float>(ev.motion.x);
      p.y = static_cast<float>(ev.motion.y);
      p.fromTouch = ev.motion.which == SDL_TOUCH_MOUSEID;
      return p;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      p.kind = ev.type == SDL_FINGERDOWN     ? RawPointer::Kind::FingerDown
               : ev.type == SDL_FINGERMOTION ? RawPointer::Kind::FingerMove
                                             : RawPointer::Kind::FingerUp;
      p.x = ev.tfinger.x;
      p.y = ev.tfinger.y;
      p.finger = static_cast<std::int64_t>(ev.tfinger.fingerId);
      return p;
    case SDL_WINDOWEVENT:
      if (ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return std::nullopt;
      p.kind = RawPointer::Kind::FocusLost;
      return p;
    default:
      return std::nullopt;
  }
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// Paints the icon's draw list into a surface of its own and hands it to
// the window.
void SetIcon(SDL_Window* window, const eng::DrawList& icon, eng::Log& log) {
  const int w = static_cast<int>(icon.screenW);
  const int h = static_cast<int>(icon.screenH);
  if (icon.items.empty() || w <= 0 || h <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface)) {
    {
      Painter painter(log);
      PaintFrame(r, painter, icon, 1.0f, 0.0f, 0.0f, icon.clear);
      SDL_RenderPresent(r);
      painter.ReleaseTextures();
    }
    SDL_DestroyRenderer(r);
    SDL_SetWindowIcon(window, surface);
  }
  SDL_FreeSurface(surface);
}

}  // namespace

int RunWindowed(eng::World& world, const WindowOptions& options) {
  eng::Log& log = world.log();
  // Nothing takes the lines here; stderr and the history have them.
  log.SetKeepPending(false);
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // The click that brings the window forward also counts as a press.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log.Error(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  const int screenW = std::max(1, world.screen().width);
  const int screenH = std::max(1, world.screen().height);
  int result = 0;
  {
    Window win;
    int w = 0, h = 0;
    InitialSize(screenW, screenH, w, h);
    win.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (win.window) {
      SDL_SetWindowMinimumSize(win.window, std::max(1, w / 4), std::max(1, h / 4));
      SetIcon(win.window, options.icon, log);
      win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!win.window || !win.renderer) {
      log.Error(std::string("cannot open a window: ") + SDL_GetError());
      result = 1;
    } else {
      SDL_RendererInfo info;
      const bool vsync = SDL_GetRendererInfo(win.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
      log.Info(std::string("renderer: ") + (info.name ? info.name : "unknown") + (vsync ? ", vsync" : ""));
      Painter painter(log);
      painter.LoadFonts(options.regularFont, options.boldFont);
      eng::DrawList list;
      ShownFrame shown;
      PartialRepaint repaint;
      PointerMap pointer;
      const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
      auto seconds = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
      Uint64 last = SDL_GetPerformanceCounter();
      double deadline = static_cast<double>(last) / freq;
      bool running = true;
      bool minimised = false;
      bool audioReady = false;
      int frames = 0;
      int lastView[4] = {0, 0, 0, 0};
      while (running) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(win.window, &ww, &wh);
        if (SDL_GetRendererOutputSize(win.renderer, &dw, &dh) != 0) {
          dw = ww;
          dh = wh;
        }
        pointer.SetView(ww, wh, dw, dh, screenW, screenH);
        if (lastView[0] != ww || lastView[1] != wh || lastView[2] != dw || lastView[3] != dh) {
          shown.Forget();
          repaint.Forget();
        }
        lastView[0] = ww;
        lastView[1] = wh;
        lastView[2] = dw;
        lastView[3] = dh;

        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
          switch (ev.type) {
            case SDL_QUIT:
              running = false;
              break;
            case SDL_KEYDOWN:
              if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                if (!ev.key.repeat && !world.Back()) running = false;
              } else if (options.onDebugKey && !ev.key.repeat && ev.key.keysym.sym >= SDLK_a &&
                         ev.key.keysym.sym <= SDLK_z) {
                options.onDebugKey(static_cast<char>('a' + (ev.key.keysym.sym - SDLK_a)));
              }
              break;
            case SDL_WINDOWEVENT:
              if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
              if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                  ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                minimised = false;
              // What was on screen may be gone: the next frame paints in full.
              switch (ev.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                  shown.Forget();
                  repaint.Forget();
                  break;
                default:
                  break;
              }
              break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
              painter.ReleaseTextures();  // their contents are gone
              repaint.ReleaseTexture();
              shown.Forget();
              break;
            default:
              break;
          }
          if (auto raw = ToRaw(ev))
            if (auto pe = pointer.Translate(*raw)) world.PushPointer(*pe);
        }
        if (!running) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double frameStart = static_cast<double>(now) / freq;
        const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, kMaxFrameSeconds);
        last = now;
        world.Frame(dt);

        // The game still runs every frame (its clock and sequences stay
        // exact); the screen is painted and presented only when what it
        // shows has changed.
        bool presented = false;
        if (!minimised) {
          world.BuildDrawList(list);
          if (!shown.Same(list)) {
            const Letterbox& box = pointer.letterbox();
            repaint.Paint(win.renderer, painter, list, box.scale, box.offsetX, box.offsetY, kBars);
            SDL_RenderPresent(win.renderer);
            shown.Keep(list);
            presented = true;
          }
        }
        ++frames;
        if (options.maxFrames > 0 && frames >= options.maxFrames) break;  // nothing plays after it

        if (!audioReady && (presented || minimised)) {
          // Probing sound drivers takes a while; the first frame does not wait for it.
          world.audio().Prepare();
          audioReady = true;
        }

        // A present that waited for the display paces the frame by itself
        // (sleeping as well would make frames miss refreshes). One that
        // returned at once did not wait, whatever the renderer claims (the
        // software renderer reports vsync without it), and neither does a
        // frame with nothing to present: those sleep to the next deadline.
        const int fps = world.targetFrameRate();
        int refresh = 0;
        SDL_DisplayMode mode;
        if (vsync && SDL_GetWindowDisplayMode(win.window, &mode) == 0) refresh = mode.refresh_rate;
        const double period = minimised ? std::max(1.0 / std::max(fps, 1), 0.05) : fps > 0 ? 1.0 / fps : 0.0;
        const bool presentWaited = presented && seconds() - frameStart >= 0.75 * period;
        const bool vsyncPaces = presentWaited && refresh > 0 && fps > 0 && refresh <= fps + 1;
        if (!vsyncPaces && period > 0.0) {
          deadline += period;
          const double t = seconds();
          if (deadline > t) {
            SDL_Delay(static_cast<Uint32>((deadline - t) * 1000.0));
          } else if (t - deadline > period) {
            deadline = t;  // fell behind (a slow frame): start afresh
          }
        } else {
          deadline = seconds();
        }
      }
      repaint.ReleaseTexture();
      painter.ReleaseTextures();
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return result;
}

}  // namespace eng::sdl
