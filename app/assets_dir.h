#pragma once
#include <string>

// The folder of the shipped assets (fonts, sounds, configuration, levels).
// An installed program finds them at `installRelative` from its own folder
// (PREFIX/bin/numtrail -> PREFIX/share/numtrail); a program run from its
// build tree uses the source tree's assets. `programDir` is "" when the
// platform cannot tell where the program is.
std::string ShippedAssetsDir(const std::string& programDir, const std::string& installRelative,
                             const std::string& sourceAssets);

// This program's shipped assets, for a program in `programDir`: the folder
// its build names (the installed one, the source tree's, or the page's
// bundled /assets). Compiled for each program apart (built_in_assets.cpp),
// so that the rest of app/ is the same objects in all of them.
std::string BuiltInAssetsDir(const std::string& programDir);
