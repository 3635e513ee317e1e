#pragma once
#include <SDL.h>

#include <string>

namespace eng::sdl {

// Writes a surface as a PNG file. The picture is made in memory first and
// then written with every write checked, so a full disk or an unwritable
// place is an error, never a cut-short file reported as written. A partial
// regular file is removed.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace eng::sdl
