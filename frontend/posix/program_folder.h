#pragma once
#include <string>

namespace eng::frontend {

// The folder holding the running program, with a trailing slash, or "" when
// the system cannot tell.
std::string ProgramFolder();

// The window module's file name (SDL's window, sound and shots).
inline constexpr const char* kWindowModuleFile = "numtrail-desktop.so";

// Where the window module is: beside the program (a build tree), else
// `installedRelative` from the program's folder (an install); "" when it is
// in neither. Only those two places are looked at, never the library path
// or the working folder, so what the game loads cannot be chosen from outside.
std::string FindWindowModule(const std::string& programFolder, const std::string& installedRelative);

}  // namespace eng::frontend
