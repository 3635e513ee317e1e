/*
 * Keeps each switch as an integer in the current world's store, sound inverted; without a world,
 * reads give the defaults and writes are dropped.
 */
#include "common/options.h"

#include "engine/world.h"

namespace {

bool Read(const std::string& key) {
  if (!eng::World::HasCurrent()) return false;
  return eng::World::Current().store().GetInt(key, 0) != 0;
}

void Write(const std::string& key, bool on) {
  if (!eng::World::HasCurrent()) return;
  auto& store = eng::World::Current().store();
  // An absent key reads as off too, so HasKey lets a first off be stored.
  if (Read(key) == on && store.HasKey(key)) return;
  if (store.SetInt(key, on ? 1 : 0)) store.Flush();
}

}  // namespace

namespace Options {

bool Sound() { return !Read(KEY_SOUND_OFF); }
void SetSound(bool on) { Write(KEY_SOUND_OFF, !on); }
bool TrailColours() { return Read(KEY_TRAIL_COLOURS); }
void SetTrailColours(bool on) { Write(KEY_TRAIL_COLOURS, on); }

}  // namespace Options
