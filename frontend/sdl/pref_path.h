#pragma once
#include <string>

namespace eng::sdl {

// The user's preference folder for this game (created if missing), or ""
// when the platform has none.
std::string PrefPath(const std::string& org, const std::string& app);

// The folder holding the running program, or "" when the platform cannot tell.
std::string BasePath();

}  // namespace eng::sdl
