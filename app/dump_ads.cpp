#include "app/state_dump.h"
#include "engine/world.h"

void DumpAds(eng::World&, eng::JsonWriter& j) {
  j.Key("ads").BeginObject();
  j.Key("showing").Null();
  j.EndObject();
}
