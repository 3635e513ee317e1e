#include "frontend/web/web_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "frontend/pointer_map.h"
#include "frontend/web/draw_encoder.h"

namespace eng::web {

namespace {

constexpr double kStepMs = 1000.0 / 60.0;
// A slow animation frame catches up by whole steps, but never by more than
// this: after a stall the game goes on from where it was.
constexpr int kMaxStepsPerFrame = 4;

struct Loop {
  World* world = nullptr;
  headless::ScriptHooks hooks;
  frontend::PointerMap pointer;
  DrawList list;
  DrawEncoder encoder;
  double lastMs = -1.0;
  double owedMs = 0.0;
  bool dirty = true;  // the view or the world changed outside a step
  int cssW = 1;
  int cssH = 1;
  std::string reply;
  unsigned long long steps = 0;
  unsigned long long paints = 0;
};

std::unique_ptr<Loop> g_loop;

}  // namespace

void StartLoop(World& world, const RunOptions& options) {
  g_loop = std::make_unique<Loop>();
  g_loop->world = &world;
  g_loop->hooks = options.scripts;
  g_loop->hooks.shot = nullptr;
}

}  // namespace eng::web

using eng::web::g_loop;

extern "C" {

// Steps the game to the animation frame's time and builds its picture.
// Returns 1 when the picture differs from the one last painted.
EMSCRIPTEN_KEEPALIVE int nt_frame(double nowMs) {
  if (!g_loop) return 0;
  auto& l = *g_loop;
  if (l.lastMs < 0.0) l.lastMs = nowMs - eng::web::kStepMs;
  l.owedMs += std::max(0.0, nowMs - l.lastMs);
  l.lastMs = nowMs;
  int steps = static_cast<int>(l.owedMs / eng::web::kStepMs);
  if (steps > eng::web::kMaxStepsPerFrame) {
    steps = eng::web::kMaxStepsPerFrame;
    l.owedMs = 0.0;
  } else {
    l.owedMs -= steps * eng::web::kStepMs;
  }
  for (int k = 0; k < steps; ++k) l.world->Frame(1.0 / 60.0);
  l.steps += static_cast<unsigned long long>(steps);
  if (steps == 0 && !l.dirty) return 0;
  l.world->BuildDrawList(l.list);
  const bool changed = l.encoder.Encode(l.list) || l.dirty;
  l.dirty = false;
  if (changed) ++l.paints;
  return changed ? 1 : 0;
}

// The canvas: its size in CSS pixels and in device pixels.
EMSCRIPTEN_KEEPALIVE void nt_view(int cssW, int cssH, int pixelW, int pixelH) {
  if (!g_loop) return;
  auto& l = *g_loop;
  l.cssW = std::max(1, cssW);
  l.cssH = std::max(1, cssH);
  l.pointer.SetView(l.cssW, l.cssH, pixelW, pixelH, l.world->screen().width, l.world->screen().height);
  l.dirty = true;
}

// A pointer happening in CSS pixels of the canvas. kind: 0 down, 1 move,
// 2 up, 3 cancel; touch: 1 for a finger (id tells fingers apart), 0 for a
// mouse or pen.
EMSCRIPTEN_KEEPALIVE void nt_pointer(int kind, float x, float y, int touch, int id) {
  if (!g_loop) return;
  auto& l = *g_loop;
  using K = eng::frontend::RawPointer::Kind;
  eng::frontend::RawPointer p;
  if (kind == 3) {
    p.kind = K::FocusLost;
  } else if (touch) {
    p.kind = kind == 0 ? K::FingerDown : kind == 1 ? K::FingerMove : K::FingerUp;
    p.x = x / static_cast<float>(l.cssW);
    p.y = y / static_cast<float>(l.cssH);
    p.finger = id;
  } else {
    p.kind = kind == 0 ? K::MouseDown : kind == 1 ? K::MouseMove : K::MouseUp;
    p.x = x;
    p.y = y;
  }
  if (auto e = l.pointer.Translate(p)) l.world->PushPointer(*e);
}

// Where the device screen sits on the canvas, in device pixels.
EMSCRIPTEN_KEEPALIVE float nt_scale() { return g_loop ? g_loop->pointer.letterbox().scale : 1.0f; }
EMSCRIPTEN_KEEPALIVE float nt_offset_x() { return g_loop ? g_loop->pointer.letterbox().offsetX : 0.0f; }
EMSCRIPTEN_KEEPALIVE float nt_offset_y() { return g_loop ? g_loop->pointer.letterbox().offsetY : 0.0f; }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* nt_words() { return g_loop ? g_loop->encoder.words().data() : nullptr; }
EMSCRIPTEN_KEEPALIVE const char* nt_text() { return g_loop ? g_loop->encoder.text().data() : nullptr; }

// The page is hidden (1) or shown again (0). Hidden, the store is written
// out; shown again, the game resumes where it was, without catching up.
EMSCRIPTEN_KEEPALIVE void nt_hidden(int hidden) {
  if (!g_loop) return;
  if (hidden) {
    g_loop->world->store().Flush();
  } else {
    g_loop->lastMs = -1.0;
    g_loop->owedMs = 0.0;
    g_loop->dirty = true;
  }
}

// Runs a script on the running game. The reply is "0" and the dump lines,
// or "2" and "script:LINE: what is wrong".
EMSCRIPTEN_KEEPALIVE const char* nt_script(const char* text) {
  if (!g_loop) return "2script:0: the game is not running";
  auto& l = *g_loop;
  std::vector<eng::headless::Command> commands;
  std::string error;
  if (!eng::headless::ParseScript(text ? text : "", l.hooks, commands, error)) {
    l.reply = "2" + error;
    return l.reply.c_str();
  }
  std::ostringstream out;
  std::ostringstream err;
  const int code = eng::headless::RunScript(*l.world, commands, l.hooks, out, err);
  l.dirty = true;
  l.reply = (code == 0 ? "0" + out.str() : "2" + err.str());
  return l.reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* nt_dump() {
  if (!g_loop || !g_loop->hooks.dump) return "null";
  g_loop->reply = g_loop->hooks.dump();
  return g_loop->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int nt_running() { return g_loop ? 1 : 0; }

// The platform's back key (Escape, a phone's Back): 1 when the game went
// back, 0 when there is nothing left to go back from (the page may leave).
EMSCRIPTEN_KEEPALIVE int nt_back() {
  if (!g_loop) return 0;
  g_loop->dirty = true;
  return g_loop->world->Back() ? 1 : 0;
}

// The scene on screen, for what the page does around a board (the wake lock).
EMSCRIPTEN_KEEPALIVE const char* nt_scene() {
  if (!g_loop) return "";
  g_loop->reply = g_loop->world->sceneName();
  return g_loop->reply.c_str();
}

// Counters for the page's measurements: game steps and frames that changed.
EMSCRIPTEN_KEEPALIVE double nt_steps() { return g_loop ? static_cast<double>(g_loop->steps) : 0.0; }
EMSCRIPTEN_KEEPALIVE double nt_paints() { return g_loop ? static_cast<double>(g_loop->paints) : 0.0; }

}  // extern "C"
