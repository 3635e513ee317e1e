#pragma once
#include <string>
#include <vector>

namespace eng {

// Opens a web or store address through the platform. Front ends override
// Open; the base only records what was asked (headless runs, tests).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool Open(const std::string& url) {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace eng
