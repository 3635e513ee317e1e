#pragma once
#include <string>
#include <vector>

// The script driver's `ads ...` commands (words after "ads"). Returns false
// with a message in `error` when the command is unknown or malformed.
bool CheckAdsCommand(const std::vector<std::string>& args, std::string& error);
// Carries a checked command out on the stand-in ad services.
bool RunAdsCommand(const std::vector<std::string>& args, std::string& error);
