#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform.h"
#include "frontend/posix/read_file.h"

namespace eng {

// A full set of services owned in one place: the store in memory, assets
// read from the machine's files, plays counted without a sound device,
// addresses recorded instead of opened. What tests, tools, benchmarks and
// fuzzers run a world on.
struct LocalPlatform {
  PosixFileReader files;
  Log log;
  SettingsStore store;
  Random random;
  Audio audio;
  UrlOpener url;
  Assets assets;

  // textRoot holds Data/lst_N.txt; fileRoot the fonts and sounds.
  LocalPlatform(const std::string& textRoot, const std::string& fileRoot, std::uint64_t seed)
      : store(log), random(seed), assets(textRoot, fileRoot) {
    assets.SetReader(&files);
    log.SetEcho(false);
  }
  LocalPlatform(const LocalPlatform&) = delete;
  LocalPlatform& operator=(const LocalPlatform&) = delete;

  Platform platform() { return Platform{&log, &store, &random, &audio, &url, &assets}; }
};

}  // namespace eng
