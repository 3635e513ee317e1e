/*
 * Writes the game's current state as one JSON text, in a fixed order of sections. DumpState keeps
 * the root object open throughout and passes the same writer to each helper. Small sections are
 * written in place, larger ones by helpers that add their own key, so the order of calls is the
 * order of the output.
 */
#include "app/state_dump.h"

#include <utility>
#include <vector>

#include "common/kept_board.h"
#include "common/options.h"
#include "common/progress.h"
#include "engine/object.h"
#include "engine/world.h"

namespace {

// Writes a bare array of four numbers, so inside an object the caller has to write the key first.
void Rect(eng::JsonWriter& j, const std::array<float, 4>& r) {
  j.BeginArray();
  for (float v : r) j.Number(v);
  j.EndArray();
}

// What a press can reach now, with what is drawn and what takes the press.
void DumpButtons(eng::World& world, eng::JsonWriter& j) {
  // Kept between calls to reuse its capacity. The entries point at scene objects, so they are read
  // only straight after the refill below.
  static thread_local std::vector<eng::World::ButtonView> buttons;
  world.ReachableButtons(buttons);
  j.Key("buttons").BeginArray();
  for (const auto& b : buttons) {
    j.BeginObject();
    j.Key("name").String(b.obj->name());
    j.Key("rect");
    Rect(j, b.rect);
    j.Key("hit");
    Rect(j, b.hit);
    j.EndObject();
  }
  j.EndArray();
}

// The board in progress kept for a level, if any.
void DumpKept(eng::JsonWriter& j) {
  // The key is already out, so each branch below must write exactly one value: null without a kept
  // text, {"level":7} for a readable board of level 7, {"level":null} for an unreadable one.
  j.Key("kept");
  const std::optional<std::string> text = Progress::KeptBoard();
  KeptBoard kb;
  std::string why;
  if (!text) {
    j.Null();
  } else if (KeptBoard::FromText(*text, kb, why)) {
    j.BeginObject().Key("level").Int(kb.level).EndObject();
  } else {
    j.BeginObject().Key("level").Null().EndObject();  // unreadable: set aside when a board loads
  }
}

}  // namespace

std::string DumpState(eng::World& world) {
  eng::JsonWriter j;
  j.BeginObject();
  j.Key("scene").String(world.sceneName());
  j.Key("frame").Int(static_cast<long long>(world.frameCount()));
  j.Key("time").Number(world.time());
  j.Key("screen").BeginObject();
  j.Key("w").Int(world.screen().width);
  j.Key("h").Int(world.screen().height);
  j.Key("dpi").Number(world.screen().dpi);
  j.EndObject();
  j.Key("camera").BeginObject().Key("orthoSize").Number(world.camera().orthoSize).EndObject();
  j.Key("store").BeginObject();
  for (const auto& [k, v] : world.store().values()) j.Key(k).Int(v);
  j.EndObject();
  j.Key("log").BeginArray();
  for (const auto& line : world.log().TakeLines()) j.String(line);
  j.EndArray();
  j.Key("sound").BeginObject();
  j.Key("clicks").Int(world.audio().PlayCount(world.assets().FilePath("sounds/click.wav")));
  // Each of the game's answers, by how many times it played.
  const std::pair<const char*, const char*> answers[] = {
      {"finds", "find"}, {"misses", "miss"}, {"completes", "complete"}, {"coins", "coins"}};
  // "finds" counts the plays of sounds/find.wav, for example.
  for (const auto& [key, file] : answers)
    j.Key(key).Int(world.audio().PlayCount(world.assets().FilePath(std::string("sounds/") + file + ".wav")));
  j.Key("buzzes").Int(world.audio().buzzCount());
  j.EndObject();
  j.Key("options").BeginObject();
  j.Key("sound").Bool(Options::Sound());
  j.Key("trailColours").Bool(Options::TrailColours());
  j.EndObject();
  // These add their sections to the root object, so they must run before it is closed.
  DumpBoard(world, j);
  DumpUi(world, j);
  DumpButtons(world, j);
  DumpKept(j);
  DumpAds(world, j);
  j.EndObject();
  return j.str();
}
