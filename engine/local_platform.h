#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform.h"
#include "frontend/posix/file_store_backend.h"

namespace eng {

// A full set of services owned in one place: the store in memory (or in a
// file when a path is given), plays counted without a sound device, addresses
// recorded instead of opened. What tests, tools, benchmarks and fuzzers run a
// world on.
struct LocalPlatform {
  Log log;
  SettingsStore store;
  Random random;
  Audio audio;
  UrlOpener url;
  Assets assets;

  // textRoot holds Data/lst_N.txt; fileRoot the fonts and sounds.
  LocalPlatform(const std::string& textRoot, const std::string& fileRoot, std::uint64_t seed,
                const std::string& storePath = "")
      : store(storePath.empty() ? SettingsStore(log)
                                : SettingsStore(std::make_unique<FileStoreBackend>(storePath), log)),
        random(seed),
        assets(textRoot, fileRoot) {
    log.SetEcho(false);
  }
  LocalPlatform(const LocalPlatform&) = delete;
  LocalPlatform& operator=(const LocalPlatform&) = delete;

  Platform platform() { return Platform{&log, &store, &random, &audio, &url, &assets}; }
};

}  // namespace eng
