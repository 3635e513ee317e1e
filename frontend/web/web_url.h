#pragma once
#include "engine/log.h"
#include "engine/open_url.h"

namespace eng::web {

// Opens web addresses in a new tab without giving it a handle on the game's
// page (noopener). Only http(s) addresses without spaces or control
// characters are opened; anything else (a store's market: address) is
// refused with one log line.
class WebUrlOpener : public UrlOpener {
 public:
  explicit WebUrlOpener(Log& log) : log_(log) {}
  bool Open(const std::string& url) override;
  static bool IsWebAddress(const std::string& url);

 private:
  Log& log_;
};

}  // namespace eng::web
