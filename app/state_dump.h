#pragma once
#include <string>

#include "engine/json_writer.h"

namespace eng {
class World;
}

// The state dump of the script driver: one JSON object per call.
std::string DumpState(eng::World& world);

// Sections, each written as `"key":{...}` into an open object.
void DumpBoard(eng::World& world, eng::JsonWriter& j);  // "board"
void DumpUi(eng::World& world, eng::JsonWriter& j);     // "ui"
void DumpAds(eng::World& world, eng::JsonWriter& j);    // "ads"
