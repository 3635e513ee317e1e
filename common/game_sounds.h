#pragma once

// The game's answers to play, through the one sound player (silent without
// one, or with the sound switched off).
namespace GameSounds {
void Find();  // with a short buzz where the device vibrates
void Miss();
void Complete();
void Coins();
}  // namespace GameSounds
