#include "app/assets_dir.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ShippedAssetsDir(const std::string& programDir, const std::string& installRelative,
                             const std::string& sourceAssets) {
  if (!programDir.empty() && !installRelative.empty()) {
    // The configuration file marks a whole installed asset folder, not a
    // stray share/numtrail of something else.
    const fs::path installed = (fs::path(programDir) / installRelative).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(installed / "config.ini", ec)) return installed.string();
  }
  return sourceAssets;
}
