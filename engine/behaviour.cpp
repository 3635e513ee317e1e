#include "engine/behaviour.h"

#include "engine/object.h"
#include "engine/world.h"

namespace eng {

void Behaviour::StartSequence(double seconds, std::function<void()> act) {
  world().AddSequence(this, seconds, std::move(act));
}

World& Behaviour::world() const { return object()->world(); }

}  // namespace eng
