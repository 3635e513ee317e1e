#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/drawn_look.h"
#include "engine/hit_entry.h"

namespace eng {

namespace {
World* g_current = nullptr;

bool IsInSubtree(const Object* o, const Object* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// A pointer move usually passes one or two of the board's areas: a box test
// leaves the others out before the exact entry test. The margin keeps
// anything the exact test could still count (rounding at the edge).
bool SegmentMissesArea(const HitArea& h, Vec2 a, Vec2 b) {
  const float hw = h.width * 0.5f;
  const float hh = h.height * 0.5f;
  const float mx = 0.01f + 1e-4f * (hw + std::fabs(a.x) + std::fabs(b.x));
  const float my = 0.01f + 1e-4f * (hh + std::fabs(a.y) + std::fabs(b.y));
  return std::min(a.x, b.x) > hw + mx || std::max(a.x, b.x) < -hw - mx || std::min(a.y, b.y) > hh + my ||
         std::max(a.y, b.y) < -hh - my;
}

bool Inside(Vec2 p, Vec2 c, float w, float h) {
  return p.x >= c.x - w * 0.5f && p.x <= c.x + w * 0.5f && p.y >= c.y - h * 0.5f && p.y <= c.y + h * 0.5f;
}
}  // namespace

World::World(Platform platform, ScreenInfo screen) : platform_(platform), screen_(screen) {
  camera_.screenW = static_cast<float>(screen.width);
  camera_.screenH = static_cast<float>(screen.height);
  camera_.orthoSize = static_cast<float>(screen.height) / 100.0f * 0.5f;
  g_current = this;
}

World::~World() {
  // Objects go in reverse creation order; behaviours see OnDestroy first.
  for (auto& o : objects_)
    for (Behaviour* b : o->behaviours()) b->OnDestroy();
  sequences_.clear();
  behaviours_.clear();
  unstarted_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  objects_.clear();
  if (g_current == this) g_current = nullptr;
}

World& World::Current() {
  assert(g_current);
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::RegisterScene(const std::string& name, Layout layout) { scenes_[name] = std::move(layout); }

void World::LoadScene(const std::string& name) {
  pendingLoad_ = name;
  loadRequested_ = true;
}

void World::LoadSceneNow(const std::string& name) {
  DoLoad(name);
  CollectGarbage();
}

Object* World::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name), nextId_++));
  Object* o = objects_.back().get();
  uiDirty_ = true;
  if (parent) o->SetParent(parent);
  return o;
}

Object* World::Instantiate(const Template& t, Vec2 position, Object* parent) {
  if (!t) return nullptr;
  Object* o = t.build(*this);
  if (!o) return nullptr;
  if (parent) o->SetParent(parent);
  o->SetPosition(position);
  FlushCreation();
  return o;
}

void World::Destroy(Object* obj) {
  if (!obj || obj->destroyed_) return;
  CancelSequencesOf(obj);
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    o->inHierarchy_ = false;
    for (Object* c : o->children_) stack.push_back(c);
  }
  if (pressedButton_ && IsInSubtree(pressedButton_, obj)) pressedButton_ = nullptr;
  if (hover_ && IsInSubtree(hover_, obj)) hover_ = nullptr;
  anyDestroyed_ = true;
}

void World::DontDestroyOnLoad(Object* obj) {
  // Survival is a property of a root and its subtree.
  while (obj->parent_) obj = obj->parent_;
  obj->survive_ = true;
}

void World::RegisterBehaviour(Behaviour* b) {
  behaviours_.push_back(b);
  toCreate_.push_back(b);
  unstarted_.push_back(b);
  updatersDirty_ = true;
  lateDirty_ = true;
}

void World::FlushCreation() {
  // Creation steps may create objects; walk by index.
  for (std::size_t k = 0; k < toCreate_.size(); ++k) {
    Behaviour* b = toCreate_[k];
    if (!b || b->awoken_) continue;
    Object* o = b->object();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    b->awoken_ = true;
    toCreate_[k] = nullptr;
    b->Awake();
  }
  toCreate_.erase(std::remove(toCreate_.begin(), toCreate_.end(), nullptr), toCreate_.end());
}

Object* World::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name) return o.get();
  return nullptr;
}

void World::RebuildUiOrder() const {
  // Roots in creation order, depth first; a UiLayer on a root lifts its
  // subtree. Lower layers first, so the last element visited is the topmost.
  uiDirty_ = false;
  uiOrder_.clear();
  uiLayered_.clear();
  uiRoots_.clear();
  long long index = 0;
  for (const auto& o : objects_) {
    ++index;
    if (o->parent_ || o->destroyed_) continue;
    const UiLayer* l = o->uiLayer();
    const long long layer = l ? l->layer : 0;
    if (l) uiLayered_.emplace_back(o.get(), l->layer);
    uiRoots_.emplace_back((layer << 32) + index, o.get());
  }
  std::sort(uiRoots_.begin(), uiRoots_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, root] : uiRoots_) {
    const int layer = static_cast<int>(key >> 32);
    uiStack_.clear();
    uiStack_.push_back(root);
    while (!uiStack_.empty()) {
      const Object* o = uiStack_.back();
      uiStack_.pop_back();
      if (o->destroyed_) continue;
      if (o->uiRect() || o->uiText() || UiLine(o)) uiOrder_.push_back({o, layer});
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) uiStack_.push_back(*it);
    }
  }
}

Object* World::UiObjectAt(Vec2 p) const {
  auto in = [&](const std::array<float, 4>& q) {
    return p.x >= q[0] && p.x <= q[0] + q[2] && p.y >= q[1] && p.y <= q[1] + q[3];
  };
  Object* top = nullptr;
  // A grown area is a help around small art, not a claim on a neighbour's:
  // a press on a button's art goes to it, and where grown areas overlap the
  // nearer art wins.
  bool topOnButtonArt = false;
  float topGap = 0.0f;
  ForEachUiInOrder([&](const Object* o, int) {
    const UiRect* r = o->uiRect();
    if (!r || !r->blocksPointer) return;
    const std::array<float, 4> q = PressRect(o);
    if (!in(q)) return;
    const Vec2 s = o->lossyScale();
    const Vec2 c = o->position();
    const float w = r->width * s.x, h = r->height * s.y;
    const float gap =
        std::max(std::max(std::fabs(p.x - c.x) - w * 0.5f, 0.0f), std::max(std::fabs(p.y - c.y) - h * 0.5f, 0.0f));
    if (gap > 0.0f && top && (topOnButtonArt || (topGap > 0.0f && topGap < gap))) return;
    top = const_cast<Object*>(o);
    topGap = gap;
    topOnButtonArt = false;
    if (gap == 0.0f)
      for (const Object* a = o; a; a = a->parent())
        if (a->button()) topOnButtonArt = true;
  });
  return top;
}

std::array<float, 4> World::PressRect(const Object* o) const {
  const UiRect* r = o->uiRect();
  if (!r) return {};
  const Vec2 s = o->lossyScale();
  const Vec2 c = o->position();
  const float w = r->width * s.x;
  const float h = r->height * s.y;
  const Button* b = o->button();
  const float least = b && b->touchLimit > 0.0f ? std::min(b->touchLimit, minTouchSize_) : minTouchSize_;
  if (!b || (w >= least && h >= least)) return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  // Small buttons take presses from around their art as well; the grown
  // area is moved in from the screen's edges rather than cut by them.
  const float gw = std::max(w, least);
  const float gh = std::max(h, least);
  const float sw = static_cast<float>(screen_.width);
  const float sh = static_cast<float>(screen_.height);
  auto inward = [](float centre, float art, float grown, float screen) {
    float lo = centre - grown * 0.5f;
    if (lo + grown > screen) lo = screen - grown;
    if (lo < 0.0f) lo = 0.0f;
    // Never so far that the art itself sticks out of the area.
    lo = std::min(lo, centre - art * 0.5f);
    return std::max(lo, centre + art * 0.5f - grown);
  };
  return {inward(c.x, w, gw, sw), inward(c.y, h, gh, sh), gw, gh};
}

void World::ReachableButtons(std::vector<ButtonView>& out) const {
  out.clear();
  ForEachUiInOrder([&](const Object* o, int) {
    const UiRect* r = o->uiRect();
    const Button* b = o->button();
    if (!r || !b || !b->interactable) return;
    const Vec2 s = o->lossyScale();
    const Vec2 c = o->position();
    const Vec2 drawn{r->width * s.x, r->height * s.y};
    out.push_back(
        {const_cast<Object*>(o), {c.x - drawn.x * 0.5f, c.y - drawn.y * 0.5f, drawn.x, drawn.y}, PressRect(o)});
  });
  // A press at a button's centre must reach it: buttons under a panel's
  // backdrop, or covered by another button, are left out.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](const ButtonView& v) {
                             Object* under = UiObjectAt(v.obj->position());
                             for (; under; under = under->parent())
                               if (under->button()) break;
                             return under != v.obj;
                           }),
            out.end());
  std::reverse(out.begin(), out.end());
}

const std::vector<Object*>& World::HitOrder() const {
  if (hitDirty_) {
    hitDirty_ = false;
    hitOrder_.clear();
    for (const auto& up : objects_)
      if (up->hitArea()) hitOrder_.push_back(up.get());
    hitIndex_.Reset();
  }
  return hitOrder_;
}

Object* World::HitObjectAt(Vec2 screenPt) const {
  const Vec2 wp = camera_.ScreenToWorld(screenPt);
  Object* best = nullptr;
  int bestOrder = 0;
  hitIndex_.Near(HitOrder(), wp, wp, near_);
  for (const HitIndex::Entry* e : near_) {
    Object* o = e->obj;
    const HitArea* h = e->area;
    if (!o->activeInHierarchy()) continue;
    const Vec2 s = e->scale;
    if (!Inside(wp, e->position, h->width / 100.0f * s.x, h->height / 100.0f * s.y)) continue;
    const Sprite* sp = o->sprite();
    const int order = sp ? sp->order : 0;
    if (!best || order >= bestOrder) {
      best = o;
      bestOrder = order;
    }
  }
  return best;
}

void World::RouteMove(Vec2 fromScreen, Vec2 toScreen) {
  const Vec2 a = camera_.ScreenToWorld(fromScreen);
  const Vec2 b = camera_.ScreenToWorld(toScreen);
  crossings_.clear();
  bool endInArea = false;
  // Only the areas near the move, in creation order as before.
  hitIndex_.Near(HitOrder(), a, b, near_);
  for (const HitIndex::Entry* e : near_) {
    Object* o = e->obj;
    const HitArea* h = e->area;
    if (!o->activeInHierarchy()) continue;
    // Into the area's own sprite pixels.
    const Vec2 s = e->scale;
    if (s.x == 0.0f || s.y == 0.0f) continue;
    const Vec2 c = e->position;
    const Vec2 la{(a.x - c.x) * 100.0f / s.x, (a.y - c.y) * 100.0f / s.y};
    const Vec2 lb{(b.x - c.x) * 100.0f / s.x, (b.y - c.y) * 100.0f / s.y};
    if (SegmentMissesArea(*h, la, lb)) continue;
    if (InsideHitArea(*h, lb)) endInArea = true;
    float t = 0.0f;
    if (!FirstEntry(*h, la, lb, t)) continue;
    const Sprite* sp = o->sprite();
    crossings_.push_back({t, sp ? sp->order : 0, o});
  }
  // In the order the pointer reaches them; where two are reached at once,
  // the topmost (as for a press).
  std::sort(crossings_.begin(), crossings_.end(),
            [](const Crossing& x, const Crossing& y) { return x.t != y.t ? x.t < y.t : x.order > y.order; });
  for (std::size_t k = 0; k < crossings_.size(); ++k) {
    const Crossing& x = crossings_[k];
    if (k > 0 && crossings_[k - 1].t == x.t) continue;
    if (x.obj == hover_ || x.obj->destroyed_ || !x.obj->activeInHierarchy()) continue;
    const Vec2 at = fromScreen + (toScreen - fromScreen) * x.t;
    if (UiObjectAt(at)) continue;
    hover_ = x.obj;
    for (Behaviour* bh : x.obj->behaviours())
      if (bh->awoken_) bh->OnPointerEnter();
  }
  // Off every area: coming back counts as entering again. Between entry
  // shapes the last area entered stays the one the pointer is on.
  if (!endInArea) hover_ = nullptr;
}

Object* World::FindActiveButton(const std::string& name) const {
  Object* top = nullptr;
  ForEachUiInOrder([&](const Object* o, int) {
    if (o->name_ == name && o->button() && o->uiRect()) top = const_cast<Object*>(o);
  });
  return top;
}

namespace {
Object* ButtonOf(Object* o) {
  for (; o; o = o->parent())
    if (o->button()) return o;
  return nullptr;
}
}  // namespace

void World::HandleEvents() {
  input_.downThisFrame = false;
  input_.upThisFrame = false;
  laterEvents_.clear();
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const PointerEvent e = events_[k];
    // A press that follows a release in the same frame waits for the next
    // frame, so the game sees every release before the next press begins.
    // Moves that follow a press in the same frame wait too: a behaviour
    // takes the press in its per-frame step and may follow the pointer only
    // from then on (a quick flick would lose the areas it crossed before
    // the next frame).
    if ((e.type == PointerEvent::Type::Down && input_.upThisFrame) ||
        (e.type == PointerEvent::Type::Move && input_.downThisFrame)) {
      laterEvents_.assign(events_.begin() + static_cast<std::ptrdiff_t>(k), events_.end());
      break;
    }
    const Vec2 from = input_.position;
    input_.position = e.pos;
    Object* ui = UiObjectAt(e.pos);
    input_.overUi = ui != nullptr;
    switch (e.type) {
      case PointerEvent::Type::Down: {
        input_.held = true;
        input_.downThisFrame = true;
        pressedButton_ = nullptr;
        if (ui) {
          Object* b = ButtonOf(ui);
          if (b && b->button()->interactable) pressedButton_ = b;
          hover_ = nullptr;
          break;
        }
        hover_ = HitObjectAt(e.pos);
        if (hover_) {
          Object* target = hover_;
          for (Behaviour* bh : target->behaviours())
            if (bh->awoken_) bh->OnPointerDown();
        }
        break;
      }
      case PointerEvent::Type::Move: {
        // A held pointer is followed along the whole way from its last
        // sample, so a fast drag does not skip the areas in between.
        RouteMove(input_.held ? from : e.pos, e.pos);
        if (ui) hover_ = nullptr;
        break;
      }
      case PointerEvent::Type::Up: {
        input_.held = false;
        input_.upThisFrame = true;
        Object* pressed = pressedButton_;
        pressedButton_ = nullptr;
        if (pressed && ui && ButtonOf(ui) == pressed && pressed->activeInHierarchy() && !pressed->destroyed_) {
          Button* b = pressed->button();
          if (b->interactable) b->Click();
        }
        break;
      }
    }
  }
  const bool hadEvents = !events_.empty();
  events_.swap(laterEvents_);
  // Only the pointer handlers read overUi, and each event sets it first.
  if (hadEvents) input_.overUi = UiObjectAt(input_.position) != nullptr;
}

void World::RunBehaviours() {
  FlushCreation();
  // Start steps: only the behaviours not yet started are looked at (those on
  // hidden objects wait here); ones added by a Start wait for the next frame.
  const std::size_t m = unstarted_.size();
  bool anyStarted = false;
  for (std::size_t k = 0; k < m; ++k) {
    Behaviour* b = unstarted_[k];
    if (b->started_ || !b->awoken_) continue;
    Object* o = b->object();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    b->started_ = true;
    anyStarted = true;
    b->Start();
  }
  if (anyStarted)
    unstarted_.erase(
        std::remove_if(unstarted_.begin(), unstarted_.end(), [](const Behaviour* b) { return b->started_; }),
        unstarted_.end());
  // Per-frame steps, in creation order, over the behaviours that have one.
  const std::vector<Behaviour*>& list = Steppers(updaters_, updatersDirty_, &Behaviour::noUpdate_);
  for (std::size_t k = 0; k < list.size(); ++k) {
    Behaviour* b = list[k];
    if (!b->started_ || b->noUpdate_ || b->asleep_) continue;
    Object* o = b->object();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    b->Update();
    if (b->noUpdate_) updatersDirty_ = true;
  }
}

void World::RunLateUpdates() {
  const std::vector<Behaviour*>& list = Steppers(lateUpdaters_, lateDirty_, &Behaviour::noLateUpdate_);
  for (std::size_t k = 0; k < list.size(); ++k) {
    Behaviour* b = list[k];
    if (!b->started_ || b->noLateUpdate_ || b->asleep_) continue;
    Object* o = b->object();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    b->LateUpdate();
    if (b->noLateUpdate_) lateDirty_ = true;
  }
}

const std::vector<Behaviour*>& World::Steppers(std::vector<Behaviour*>& list, bool& dirty, bool Behaviour::*none) {
  // Made from every behaviour there is when the loop begins: one added during
  // the loop (dirty again) waits for the next frame, as it always has.
  if (dirty) {
    dirty = false;
    list.clear();
    for (Behaviour* b : behaviours_)
      if (b && !(b->*none) && !b->asleep_) list.push_back(b);
  }
  return list;
}

void World::AddSequence(Behaviour* owner, double seconds, std::function<void()> act) {
  sequences_.push_back(Sequence{owner, time_ + seconds, std::move(act)});
}

void World::CancelSequencesOf(const Object* root) {
  for (auto& s : sequences_)
    if (!s.dead && IsInSubtree(s.owner->object(), root)) s.dead = true;
}

void World::RunSequences() {
  const std::size_t n = sequences_.size();
  for (std::size_t k = 0; k < n; ++k) {
    Sequence& s = sequences_[k];
    if (s.dead) continue;
    Object* o = s.owner->object();
    if (o->destroyed_ || !o->activeInHierarchy()) {
      s.dead = true;
      continue;
    }
    // Waits are often given in single precision (0.1f is a hair over 0.1 s):
    // a microsecond of tolerance keeps 6 frames of 1/60 s at 0.1 s.
    if (time_ + 1e-6 < s.due) continue;
    s.dead = true;
    auto act = std::move(s.act);
    act();  // may add sequences: `s` is not used after this
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Sequence& s) { return s.dead; }),
                   sequences_.end());
}

void World::DestroyNow(Object* obj) {
  // obj is already marked; run OnDestroy for the subtree and detach it.
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (Behaviour* b : o->behaviours()) b->OnDestroy();
    for (Object* c : o->children_) stack.push_back(c);
  }
}

void World::CollectGarbage() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // OnDestroy for every marked root (children come along).
  for (auto& o : objects_)
    if (o->destroyed_ && (!o->parent_ || !o->parent_->destroyed_)) DestroyNow(o.get());
  for (auto& o : objects_)
    if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) o->SetParent(nullptr);
  auto dead = [](const Behaviour* b) { return b && b->object()->destroyed_; };
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), dead), unstarted_.end());
  updatersDirty_ = true;
  lateDirty_ = true;
  toCreate_.erase(std::remove_if(toCreate_.begin(), toCreate_.end(), dead), toCreate_.end());
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const Sequence& s) { return s.owner->object()->destroyed_; }),
                   sequences_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
  uiDirty_ = true;
  hitDirty_ = true;
}

void World::DoLoad(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log().Error("no scene named " + name);
    return;
  }
  for (auto& o : objects_)
    if (!o->parent_ && !o->survive_) Destroy(o.get());
  CollectGarbage();
  sceneName_ = name;
  pressedButton_ = nullptr;
  hover_ = nullptr;
  it->second(*this);
  FlushCreation();
}

void World::Frame(double dt) {
  time_ += dt;
  ++frameCount_;
  mainQueue_.Drain();
  HandleEvents();
  RunBehaviours();
  RunSequences();
  RunLateUpdates();
  CollectGarbage();
  if (loadRequested_) {
    loadRequested_ = false;
    DoLoad(pendingLoad_);
    CollectGarbage();
  }
}

// The button held down, while the pointer is still on it: drawn pressed.
const Object* World::PressedButtonShown() const {
  if (pressedButton_ && input_.held && !pressedButton_->destroyed_ && pressedButton_->activeInHierarchy())
    if (ButtonOf(UiObjectAt(input_.position)) == pressedButton_) return pressedButton_;
  return nullptr;
}

}  // namespace eng
