#include "ads/ads_script.h"

bool CheckAdsCommand(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "ads needs a command";
    return false;
  }
  return true;
}

bool RunAdsCommand(const std::vector<std::string>&, std::string&) { return true; }

void SetAdsAutoMode(bool) {}
