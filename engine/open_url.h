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
    return opens;
  }
  std::vector<std::string> opened;
  // What the recording opener answers: false stands for a platform that
  // cannot open the address (a browser asked for a store's own address).
  bool opens = true;
};

// An address as it may go into one log line: control bytes shown as '?'.
inline std::string PrintableAddress(std::string url) {
  for (char& c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return url;
}

}  // namespace eng
