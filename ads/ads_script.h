#pragma once
#include <string>
#include <vector>

// The script driver's `ads ...` commands (words after "ads"). Returns false
// with a message in `error` when the command is unknown or malformed.
bool CheckAdsCommand(const std::vector<std::string>& args, std::string& error);
// Carries a checked command out on the stand-in ad services.
bool RunAdsCommand(const std::vector<std::string>& args, std::string& error);

// Windowed behaviour of the stand-in ad services (timed loads that can fail,
// videos that play, reports from a worker thread). Off by default, so headless
// runs act only on `ads ...` commands. Applies to the running services and to
// every later start of them.
void SetAdsAutoMode(bool on);
