#pragma once
#include <functional>

#include "engine/component.h"

namespace eng {

class World;

// One address per class: what Object::Get compares to find a game behaviour
// by its class, so the game needs no run-time type information.
template <class T>
inline constexpr char kClassKey = 0;

// Base of every game behaviour. The engine calls:
//  - Awake once when the object is created (after its builder has wired it),
//    or when it is first active;
//  - Start once, before the first Update, the first frame the object is active;
//  - Update every frame while the object is active;
//  - LateUpdate every frame while the object is active, after the timed
//    sequences, so what it shows is what the frame ended with;
//  - OnPointerDown / OnPointerEnter when the primary pointer is pressed in, or
//    moves into, the object's HitArea (never while it is over the interface);
//  - OnDestroy when the object goes away.
class Behaviour : public Component {
 public:
  Behaviour() : Component(ComponentKind::Behaviour) {}
  virtual void Awake() {}
  virtual void Start() {}
  // The base steps are empty and say so, and the world stops calling them:
  // an override never calls them.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnPointerDown() {}
  virtual void OnPointerEnter() {}
  virtual void OnDestroy() {}

  // A timed step sequence: waits `seconds` of game time, then runs `act` once
  // on a later frame. It ends without acting when this behaviour's object is
  // hidden or destroyed first.
  void StartSequence(double seconds, std::function<void()> act);

  // A behaviour with nothing to do until something changes sleeps: the world
  // skips its Update and LateUpdate until Wake (pointer calls still come).
  // Woken before the late steps, its LateUpdate runs in the same frame.
  void Sleep();
  void Wake();
  bool asleep() const { return asleep_; }

  // Whether this behaviour is of the class with that key, or of one derived
  // from it. A class that Object::Get looks up says so with
  // ENG_LOOKUP_CLASS(Self, Base) in its public section.
  virtual bool IsClass(const void* key) const { return key == &kClassKey<Behaviour>; }

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }
  World& world() const;

 private:
  friend class World;
  bool awoken_ = false;
  bool started_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  bool asleep_ = false;
};

}  // namespace eng

#define ENG_LOOKUP_CLASS(Self, Base) \
  bool IsClass(const void* key) const override { return key == &::eng::kClassKey<Self> || Base::IsClass(key); }
