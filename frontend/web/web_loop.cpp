#include "frontend/web/web_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/kit/frame_steps.h"
#include "frontend/kit/key_routing.h"
#include "frontend/kit/pointer_map.h"
#include "frontend/kit/repaint_diff.h"
#include "frontend/kit/shown_frame.h"
#include "frontend/web/draw_encoder.h"

namespace eng::web {

namespace {

struct Loop {
  World* world = nullptr;
  headless::ScriptHooks hooks;
  std::function<void(char)> onDebugKey;
  frontend::PointerMap pointer;
  frontend::FrameSteps frameSteps;
  frontend::ShownFrame shown;
  DrawList list;
  DrawEncoder encoder;
  // What of the canvas the page paints again: the page writes where each
  // item paints (it measures the texts), the diff answers with boxes.
  frontend::RepaintDiff diff;
  std::vector<frontend::PixelBox> bounds;
  std::vector<std::int32_t> plan;  // box count (-1: the whole canvas), then x, y, w, h
  bool dirty = true;               // the view or the world changed outside a step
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
  g_loop->onDebugKey = options.onDebugKey;
}

}  // namespace eng::web

using eng::web::g_loop;

extern "C" {

// Steps the game to the animation frame's time and builds its picture.
// Returns 1 when the picture differs from the one last painted.
EMSCRIPTEN_KEEPALIVE int nt_frame(double nowMs) {
  if (!g_loop) return 0;
  auto& l = *g_loop;
  const int steps = l.frameSteps.StepsAt(nowMs / 1000.0);
  for (int k = 0; k < steps; ++k) l.world->Frame(eng::frontend::FrameSteps::kStep);
  l.steps += static_cast<unsigned long long>(steps);
  if (steps == 0 && !l.dirty) return 0;
  l.world->BuildDrawList(l.list);
  const bool changed = !l.shown.Same(l.list) || l.dirty;
  l.dirty = false;
  if (!changed) return 0;
  l.encoder.Encode(l.list);
  l.bounds.assign(l.list.items.size(), eng::frontend::PixelBox{});
  l.shown.Keep(l.list);
  ++l.paints;
  return 1;
}

// A key of the page, routed as every front end routes keys. kind: 1 the
// back key, 2 a letter (code: its character), else another key. Returns 0
// when nothing took it, 1 when the game acted on it, 2 for a back key with
// nothing left to go back from (the page may leave).
EMSCRIPTEN_KEEPALIVE int nt_key(int kind, int code, int repeat) {
  if (!g_loop) return 0;
  using eng::frontend::KeyPress;
  KeyPress k;
  k.repeat = repeat != 0;
  if (kind == 1) {
    k.key = KeyPress::Key::Back;
  } else if (kind == 2 && code >= 'a' && code <= 'z') {
    k.key = KeyPress::Key::Letter;
    k.letter = static_cast<char>(code);
  }
  using eng::frontend::KeyResult;
  const KeyResult result = eng::frontend::RouteKey(*g_loop->world, k, g_loop->onDebugKey);
  if (result == KeyResult::Handled) g_loop->dirty = true;
  return result == KeyResult::Handled ? 1 : result == KeyResult::Quit ? 2 : 0;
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

// Where each item of the list last encoded paints, in the canvas's pixels at
// full density: x, y, w, h per item, written by the page before nt_plan.
EMSCRIPTEN_KEEPALIVE eng::frontend::PixelBox* nt_bounds() { return g_loop ? g_loop->bounds.data() : nullptr; }

// What the page must paint of the list last encoded, which it paints at
// once: the box count (-1: everything) and the boxes. whole: the canvas lost
// its pixels (a new size) or is painted in full anyway.
EMSCRIPTEN_KEEPALIVE const std::int32_t* nt_plan(int whole) {
  if (!g_loop) return nullptr;
  auto& l = *g_loop;
  if (whole) l.diff.Forget();
  const auto& box = l.pointer.letterbox();
  // The bars' colour is the page's own and never changes.
  const eng::frontend::RepaintDiff::Plan& plan =
      l.diff.Diff(l.list, l.bounds, {box.scale, box.offsetX, box.offsetY, eng::Color{}});
  l.plan.assign(1, plan.full ? -1 : static_cast<std::int32_t>(plan.boxes.size()));
  if (!plan.full)
    for (const eng::frontend::PixelBox& b : plan.boxes) l.plan.insert(l.plan.end(), {b.x, b.y, b.w, b.h});
  l.diff.Shown();
  return l.plan.data();
}
EMSCRIPTEN_KEEPALIVE const char* nt_text() { return g_loop ? g_loop->encoder.text().data() : nullptr; }

// The page is hidden (1) or shown again (0). Hidden, the store is written
// out; shown again, the game resumes where it was, without catching up.
EMSCRIPTEN_KEEPALIVE void nt_hidden(int hidden) {
  if (!g_loop) return;
  if (hidden) {
    g_loop->world->store().Flush();
  } else {
    g_loop->frameSteps.Restart();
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
  std::string out = "0";
  std::string err = "2";
  const int code = eng::headless::RunScript(
      *l.world, commands, l.hooks, [&](const std::string& s) { out += s; }, [&](const std::string& s) { err += s; });
  l.dirty = true;
  l.reply = code == 0 ? std::move(out) : std::move(err);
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
// Routed as every front end routes it.
EMSCRIPTEN_KEEPALIVE int nt_back() {
  if (!g_loop) return 0;
  g_loop->dirty = true;
  const eng::frontend::KeyPress back{eng::frontend::KeyPress::Key::Back};
  return eng::frontend::RouteKey(*g_loop->world, back, nullptr) == eng::frontend::KeyResult::Handled ? 1 : 0;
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
