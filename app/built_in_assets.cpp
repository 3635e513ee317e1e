/*
 * Joins two build-time asset paths to the program's own directory for lookup.
 */
#include "app/assets_dir.h"

std::string BuiltInAssetsDir(const std::string& programDir) {
  return ShippedAssetsDir(programDir, NUMTRAIL_INSTALL_ASSETS_RELATIVE, NUMTRAIL_ASSETS_DIR);
}
