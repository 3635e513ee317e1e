#pragma once
#include <string>

// The player's two switches, kept across launches in keys of their own
// beside the progress: sound (on unless switched off) and a colour of its own
// for each found trail (off unless switched on). An absent key is the default.
namespace Options {

inline const std::string KEY_SOUND_OFF = "OPT_SOUND_OFF";
inline const std::string KEY_TRAIL_COLOURS = "OPT_TRAIL_COLOURS";

bool Sound();
void SetSound(bool on);
bool TrailColours();
void SetTrailColours(bool on);

}  // namespace Options
