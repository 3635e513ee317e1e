#pragma once
#include <functional>

#include "engine/component.h"

namespace eng {

class World;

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
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerEnter() {}
  virtual void OnDestroy() {}

  // A timed step sequence: waits `seconds` of game time, then runs `act` once
  // on a later frame. It ends without acting when this behaviour's object is
  // hidden or destroyed first.
  void StartSequence(double seconds, std::function<void()> act);

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }
  World& world() const;

 private:
  friend class World;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace eng
