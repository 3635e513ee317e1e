#pragma once
#include <string>

namespace eng::sdl {

// The user's preference folder for this game (created if missing), or ""
// when the platform has none.
std::string PrefPath(const std::string& org, const std::string& app);

}  // namespace eng::sdl
