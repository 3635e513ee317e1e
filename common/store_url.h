#pragma once
#include <string>

#include "common/game_config.h"
#include "engine/log.h"

// The addresses the rate button opens, from the configuration. The store's
// address may be a web page (http, https) or the store's own kind of address
// (the scheme of the built-in one); its web page only a web page. Any other
// (a file, another program's scheme, no scheme at all) is reported with its
// key and value, and the built-in address is used.
std::string StoreUrl(const GameConfig& config, eng::Log& log);
std::string StoreWebUrl(const GameConfig& config, eng::Log& log);
