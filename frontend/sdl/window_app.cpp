#include "frontend/sdl/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "frontend/kit/frame_steps.h"
#include "frontend/kit/key_routing.h"
#include "frontend/kit/pointer_map.h"
#include "frontend/kit/shown_frame.h"
#include "frontend/sdl/paint_bands.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/partial_repaint.h"

namespace eng::sdl {

using frontend::FrameSteps;
using frontend::KeyPress;
using frontend::KeyResult;
using frontend::Letterbox;
using frontend::PointerMap;
using frontend::RawPointer;

namespace {

// Bars around the device screen: darker than any background the game uses.
constexpr eng::Color kBars{6, 8, 12, 255};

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

KeyPress ToKey(const SDL_KeyboardEvent& key) {
  KeyPress k;
  k.repeat = key.repeat != 0;
  const SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
    k.key = KeyPress::Key::Back;
  } else if (sym >= SDLK_a && sym <= SDLK_z) {
    k.key = KeyPress::Key::Letter;
    k.letter = static_cast<char>('a' + (sym - SDLK_a));
  }
  return k;
}

// Events after which what was on screen may be gone: the next frame paints
// in full.
bool LosesScreen(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      return true;
    default:
      return false;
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

// The window's frame loop: events in, game steps, a paint when the frame
// changed, then pacing to the next frame.
class WindowLoop {
 public:
  WindowLoop(eng::World& world, const WindowOptions& options, Window& win, bool vsync)
      : world_(world), options_(options), win_(win), vsync_(vsync), painter_(world.log()) {
    painter_.LoadFonts(options.regularFont, options.boldFont);
    software_ = IsSoftwareRenderer(win.renderer);
    screenW_ = std::max(1, world.screen().width);
    screenH_ = std::max(1, world.screen().height);
  }
  ~WindowLoop() {
    repaint_.ReleaseTexture();
    painter_.ReleaseTextures();
  }

  void Run() {
    deadline_ = Seconds();
    int frames = 0;
    while (true) {
      TrackView();
      if (!PollEvents()) break;
      const double frameStart = Seconds();
      for (int k = steps_.StepsAt(frameStart); k > 0; --k) world_.Frame(FrameSteps::kStep);
      const bool presented = !minimised_ && PaintIfChanged();
      ++frames;
      if (options_.maxFrames > 0 && frames >= options_.maxFrames) break;  // nothing plays after it
      if (!audioReady_ && (presented || minimised_)) {
        // Probing sound drivers takes a while; the first frame does not wait for it.
        world_.audio().Prepare();
        audioReady_ = true;
      }
      Pace(presented, frameStart);
    }
  }

 private:
  static double Seconds() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
  }

  // The window's size and pixels; a new size paints in full.
  void TrackView() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(win_.window, &ww, &wh);
    if (SDL_GetRendererOutputSize(win_.renderer, &dw, &dh) != 0) {
      dw = ww;
      dh = wh;
    }
    pointer_.SetView(ww, wh, dw, dh, screenW_, screenH_);
    const int view[4] = {ww, wh, dw, dh};
    if (!std::equal(view, view + 4, lastView_)) ForgetScreen();
    std::copy(view, view + 4, lastView_);
  }

  void ForgetScreen() {
    shown_.Forget();
    repaint_.Forget();
  }

  // False when the player leaves.
  bool PollEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          return false;
        case SDL_KEYDOWN:
          if (frontend::RouteKey(world_, ToKey(ev.key), options_.onDebugKey) == KeyResult::Quit) return false;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
          if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
              ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            minimised_ = false;
          if (LosesScreen(ev.window.event)) ForgetScreen();
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          painter_.ReleaseTextures();  // their contents are gone
          repaint_.ReleaseTexture();
          shown_.Forget();
          break;
        default:
          break;
      }
      if (auto raw = ToRaw(ev))
        if (auto pe = pointer_.Translate(*raw)) world_.PushPointer(*pe);
    }
    return true;
  }

  // The game runs every frame (its clock and sequences stay exact); the
  // screen is painted and presented only when what it shows has changed.
  bool PaintIfChanged() {
    world_.BuildDrawList(list_);
    if (shown_.Same(list_)) return false;
    const Letterbox& box = pointer_.letterbox();
    // The software renderer draws on the window's surface (made anew on a
    // resize): handed over, a big frame is painted in bands.
    SDL_Surface* target = software_ ? SDL_GetWindowSurface(win_.window) : nullptr;
    repaint_.Paint(win_.renderer, painter_, list_, box.scale, box.offsetX, box.offsetY, kBars, target);
    SDL_RenderPresent(win_.renderer);
    shown_.Keep(list_);
    return true;
  }

  // A present that waited for the display paces the frame by itself
  // (sleeping as well would make frames miss refreshes). One that returned
  // at once did not wait, whatever the renderer claims (the software
  // renderer reports vsync without it), and neither does a frame with
  // nothing to present: those sleep to the next deadline.
  void Pace(bool presented, double frameStart) {
    const int fps = world_.targetFrameRate();
    int refresh = 0;
    SDL_DisplayMode mode;
    if (vsync_ && SDL_GetWindowDisplayMode(win_.window, &mode) == 0) refresh = mode.refresh_rate;
    const double period = minimised_ ? std::max(1.0 / std::max(fps, 1), 0.05) : fps > 0 ? 1.0 / fps : 0.0;
    const bool presentWaited = presented && Seconds() - frameStart >= 0.75 * period;
    const bool vsyncPaces = presentWaited && refresh > 0 && fps > 0 && refresh <= fps + 1;
    if (vsyncPaces || period <= 0.0) {
      deadline_ = Seconds();
      return;
    }
    deadline_ += period;
    const double t = Seconds();
    if (deadline_ > t) {
      SDL_Delay(static_cast<Uint32>((deadline_ - t) * 1000.0));
    } else if (t - deadline_ > period) {
      deadline_ = t;  // fell behind (a slow frame): start afresh
    }
  }

  eng::World& world_;
  const WindowOptions& options_;
  Window& win_;
  const bool vsync_;
  Painter painter_;
  eng::DrawList list_;
  frontend::ShownFrame shown_;
  PartialRepaint repaint_;
  bool software_ = false;
  PointerMap pointer_;
  FrameSteps steps_;
  int screenW_ = 1;
  int screenH_ = 1;
  int lastView_[4] = {0, 0, 0, 0};
  double deadline_ = 0.0;
  bool minimised_ = false;
  bool audioReady_ = false;
};

// A resizable window at the first size, with the icon and a renderer
// (accelerated with vsync when there is one, else software).
bool OpenWindow(Window& win, int screenW, int screenH, const WindowOptions& options, eng::Log& log) {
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
  if (win.window && win.renderer) return true;
  log.Error(std::string("cannot open a window: ") + SDL_GetError());
  return false;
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
  int result = 0;
  {
    Window win;
    if (OpenWindow(win, std::max(1, world.screen().width), std::max(1, world.screen().height), options, log)) {
      SDL_RendererInfo info;
      const bool vsync = SDL_GetRendererInfo(win.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
      log.Info(std::string("renderer: ") + (info.name ? info.name : "unknown") + (vsync ? ", vsync" : ""));
      WindowLoop(world, options, win, vsync).Run();
    } else {
      result = 1;
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return result;
}

}  // namespace eng::sdl
