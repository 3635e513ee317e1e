#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The game's short sounds, each made from its recipe (engine/tone_synth.h)
// and named by the file the desktop plays it from (assets/sounds/NAME):
//   click.wav       the button click: a soft pop, 50 ms
//   cell_touch.wav  a light, high tick, 40 ms, quieter
//   touch.wav       a low, soft tap, 45 ms, quieter still
//   find.wav        a number found: two bright bell notes rising, 240 ms
//   miss.wav        a path that spells nothing: a low, soft falling thud, 150 ms
//   complete.wav    a level done: four notes climbing a major chord, 700 ms
//   coins.wav       the balance changes: two quick high pings, 200 ms
namespace InterfaceSounds {

// Every sound's file name, in a fixed order.
const std::vector<std::string_view>& Names();
// The sound's samples (16-bit mono at eng::kToneRate); false for a name
// that is not one of the game's sounds.
bool Render(std::string_view name, std::vector<std::int16_t>& out);

}  // namespace InterfaceSounds
