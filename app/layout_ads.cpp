#include "app/layouts.h"
#include "engine/world.h"

void BuildAdWrappers(eng::World&) {}
