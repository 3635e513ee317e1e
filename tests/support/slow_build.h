#pragma once
#include <string_view>

// Sanitizer and emulated builds run the game many times slower than the plain
// native build. The heaviest tests check a sample of their work there; the
// native build still checks all of it, and the sample still runs every path.
inline bool SlowBuild() { return NUMTRAIL_SANITIZED != 0 || !std::string_view(NUMTRAIL_EMULATOR).empty(); }
