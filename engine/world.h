#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/components.h"
#include "engine/draw_list.h"
#include "engine/hit_index.h"
#include "engine/input.h"
#include "engine/main_queue.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/template.h"

namespace eng {

// The running game: objects, scenes, the frame loop and the services.
// One frame (Frame) does, in order:
//  0. work posted to the main queue runs;
//  1. queued pointer events become input state;
//  2. interface first: a press and release on the same active button is a
//     click; presses/entries on hit areas reach their object's behaviours
//     unless the pointer is over the interface;
//  3. start steps of newly active behaviours, then every active behaviour's
//     Update, in creation order;
//  4. timed sequences whose wait has elapsed act, then every active
//     behaviour's LateUpdate;
//  5. destroyed objects go away; a requested scene load happens.
// Drawing (BuildDrawList) is the front end's call after the frame.
class World {
 public:
  World(Platform platform, ScreenInfo screen);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game code talks to (set by the constructor).
  static World& Current();
  static bool HasCurrent();

  // ---- services ----
  Platform& platform() { return platform_; }
  Log& log() { return *platform_.log; }
  SettingsStore& store() { return *platform_.store; }
  Random& random() { return *platform_.random; }
  Audio& audio() { return *platform_.audio; }
  UrlOpener& url() { return *platform_.url; }
  Assets& assets() { return *platform_.assets; }
  MainQueue& mainQueue() { return mainQueue_; }
  const ScreenInfo& screen() const { return screen_; }
  Camera& camera() { return camera_; }
  const Input& input() const { return input_; }

  // Frame-rate request (the front end reads it; headless always runs 60).
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }

  // ---- scenes ----
  using Layout = std::function<void(World&)>;
  void RegisterScene(const std::string& name, Layout layout);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  // Loads at the end of the current frame, once destroyed objects are gone.
  void LoadScene(const std::string& name);
  // Loads now (start-up, tests): destroys the old scene and builds the new one.
  void LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }

  // ---- objects ----
  Object* CreateObject(std::string name, Object* parent = nullptr);
  Object* Instantiate(const Template& t, Vec2 position, Object* parent = nullptr);
  // Marks the object (and its subtree) to go away at the end of the frame.
  void Destroy(Object* obj);
  void DontDestroyOnLoad(Object* obj);
  // Runs creation steps of behaviours added since the last call (objects made
  // by a layout or template are wired first, then created).
  void FlushCreation();
  Object* Find(const std::string& name) const;  // first live object with that name
  template <class T>
  T* FindComponent() const {
    for (const auto& o : objects_)
      if (!o->destroyed())
        if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // ---- time ----
  double time() const { return time_; }
  std::uint64_t frameCount() const { return frameCount_; }

  // ---- input ----
  void PushPointer(PointerEvent e) { events_.push_back(e); }
  // The topmost active interface rect under a screen point (or null).
  Object* UiObjectAt(Vec2 screen) const;
  // Every button's press area is at least this many pixels wide and high,
  // centred on what is drawn (a finger needs more room than small art).
  void SetMinTouchSize(float px) { minTouchSize_ = px; }
  float minTouchSize() const { return minTouchSize_; }
  // The screen rect (x, y of the bottom-left corner, w, h) that takes presses
  // for an interface object: its rect, for a button grown to the minimum
  // touch size and kept on screen.
  std::array<float, 4> PressRect(const Object* o) const;
  // A button a press can reach now: what is drawn and what takes the press,
  // as screen rects (x, y of the bottom-left corner, w, h).
  struct ButtonView {
    Object* obj;
    std::array<float, 4> rect;
    std::array<float, 4> hit;
  };
  // Every active button a press at its centre would reach, topmost first.
  void ReachableButtons(std::vector<ButtonView>& out) const;
  // The object whose hit area lies under a screen point, topmost first.
  Object* HitObjectAt(Vec2 screen) const;
  // Screen-space centre of an interface object.
  Vec2 UiScreenPosition(const Object* o) const { return o->position(); }
  // Active button whose object has this name, topmost first.
  Object* FindActiveButton(const std::string& name) const;

  // ---- the platform's back key ----
  // The game decides what Back does; it returns false when nothing is left
  // to go back from, and the front end then quits.
  void SetBackHandler(std::function<bool()> handler) { backHandler_ = std::move(handler); }
  bool Back() { return backHandler_ ? backHandler_() : false; }

  // ---- frame ----
  void Frame(double dt);
  void BuildDrawList(DrawList& out) const;

  // internal: behaviours register with the world
  void RegisterBehaviour(Behaviour* b);
  void AddSequence(Behaviour* owner, double seconds, std::function<void()> act);
  void CancelSequencesOf(const Object* subtreeRoot);
  std::size_t pendingSequences() const { return sequences_.size(); }
  // internal: the tree or an object's interface parts changed shape
  void InvalidateUiOrder() { uiDirty_ = true; }
  void InvalidateHitOrder() { hitDirty_ = true; }
  // internal: a behaviour went to sleep or woke
  void StepsChanged() {
    updatersDirty_ = true;
    lateDirty_ = true;
  }

 private:
  void HandleEvents();
  // A move of the pointer from one sample to the next: every hit area whose
  // entry shape the segment reaches is entered, in the order reached.
  void RouteMove(Vec2 fromScreen, Vec2 toScreen);
  void RunBehaviours();
  void RunSequences();
  void RunLateUpdates();
  const std::vector<Behaviour*>& Steppers(std::vector<Behaviour*>& list, bool& dirty, bool Behaviour::*none);
  void CollectGarbage();
  void DestroyNow(Object* obj);
  void DoLoad(const std::string& name);
  template <class Fn>
  void ForEachUiInOrder(Fn&& fn) const;
  const Object* PressedButtonShown() const;
  void RebuildUiOrder() const;

  struct Sequence {
    Behaviour* owner;
    double due;
    std::function<void()> act;
    bool dead = false;
  };

  Platform platform_;
  ScreenInfo screen_;
  Camera camera_;
  Input input_;
  MainQueue mainQueue_;
  int targetFrameRate_ = 60;
  std::map<std::string, Layout> scenes_;
  std::string sceneName_;
  std::string pendingLoad_;
  bool loadRequested_ = false;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> toCreate_;
  // Subsets of behaviours_, in the same order: those not started yet, and
  // those not known to lack a per-frame or late step (rebuilt when dirty).
  std::vector<Behaviour*> unstarted_;
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  bool updatersDirty_ = true;
  bool lateDirty_ = true;
  std::vector<Sequence> sequences_;
  std::vector<PointerEvent> events_;
  std::vector<PointerEvent> laterEvents_;
  // The interface elements (objects with a UiRect or UiText) in drawing
  // order, hidden ones included: rebuilt only when the tree changes shape, so
  // a pointer event or a frame walks a few dozen entries, not every object.
  struct UiEntry {
    const Object* object;
    int layer;
  };
  mutable std::vector<UiEntry> uiOrder_;
  // Roots with a UiLayer and the layer they had when the order was made.
  mutable std::vector<std::pair<const Object*, int>> uiLayered_;
  mutable bool uiDirty_ = true;
  // The objects with a hit area, in creation order.
  mutable std::vector<Object*> hitOrder_;
  mutable bool hitDirty_ = true;
  const std::vector<Object*>& HitOrder() const;
  // Where they lie, for pointer routing; made again when they move.
  mutable HitIndex hitIndex_;
  mutable std::vector<const HitIndex::Entry*> near_;  // scratch of the queries
  // Scratch of the rebuild, kept so that it does not allocate.
  mutable std::vector<std::pair<long long, const Object*>> uiRoots_;
  mutable std::vector<const Object*> uiStack_;
  struct Crossing {
    float t;
    int order;
    Object* obj;
  };
  std::vector<Crossing> crossings_;  // scratch of RouteMove, kept between frames
  float minTouchSize_ = 0.0f;
  std::function<bool()> backHandler_;
  Object* pressedButton_ = nullptr;
  Object* hover_ = nullptr;
  bool anyDestroyed_ = false;
  int nextId_ = 1;
  double time_ = 0.0;
  std::uint64_t frameCount_ = 0;
};

// Every interface element in drawing order, hidden ones skipped.
template <class Fn>
void World::ForEachUiInOrder(Fn&& fn) const {
  // A layer is a plain field that may be set after the component was added.
  bool moved = uiDirty_;
  for (std::size_t k = 0; k < uiLayered_.size() && !moved; ++k)
    moved = uiLayered_[k].first->uiLayer()->layer != uiLayered_[k].second;
  if (moved) RebuildUiOrder();
  // Visited exactly when every object up the chain is shown and alive, as a
  // walk that skips hidden subtrees would.
  for (const UiEntry& e : uiOrder_)
    if (e.object->activeInHierarchy()) fn(e.object, e.layer);
}

}  // namespace eng
