/*
 * Passes timed steps and changes of sleep state to the world of the behaviour's object, so these
 * calls need the behaviour attached to one.
 */
#include "engine/behaviour.h"

#include "engine/object.h"
#include "engine/world.h"

namespace eng {

void Behaviour::StartSequence(double seconds, std::function<void()> act) {
  world().AddSequence(this, seconds, std::move(act));
}

void Behaviour::Sleep() {
  if (asleep_) return;
  asleep_ = true;
  world().StepsChanged();
}

void Behaviour::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  world().StepsChanged();
}

World& Behaviour::world() const { return object()->world(); }

}  // namespace eng
