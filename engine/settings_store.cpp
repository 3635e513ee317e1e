#include "engine/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace fs = std::filesystem;

SettingsStore::SettingsStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {
  if (!path_.empty()) Load();
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::Parse(const std::string& text, std::map<std::string, int>& out) {
  out.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) return false;  // a whole file ends with a line feed
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    const std::string_view key = line.substr(0, eq);
    const std::string_view num = line.substr(eq + 1);
    for (char c : key)
      if (c == '\n' || c == '\r' || c == '=' || static_cast<unsigned char>(c) < 32) return false;
    int value = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
    if (ec != std::errc() || p != num.data() + num.size() || num.empty()) return false;
    out[std::string(key)] = value;
  }
  return true;
}

std::string SettingsStore::Serialize(const std::map<std::string, int>& values) {
  std::string s;
  for (const auto& [k, v] : values) {
    s += k;
    s += '=';
    s += std::to_string(v);
    s += '\n';
  }
  return s;
}

void SettingsStore::Load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    log_.Error("cannot read the settings store " + path_ + "; playing with an empty store");
    return;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::map<std::string, int> parsed;
  if (Parse(ss.str(), parsed)) {
    values_ = std::move(parsed);
    return;
  }
  // Keep the damaged file for whoever wants to look at it; never overwrite it.
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  const std::string aside = path_ + ".corrupt-" + std::to_string(stamp);
  fs::rename(path_, aside, ec);
  log_.Error("the settings store " + path_ + " is damaged" +
             (ec ? std::string(" (could not move it aside)") : ", moved aside to " + aside) +
             "; playing with an empty store");
}

namespace {
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

bool SettingsStore::Flush() {
  if (path_.empty()) return true;
  const std::string tmp = path_ + ".tmp";
  const std::string data = Serialize(values_);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    log_.Error("cannot write the settings store " + path_ + ": " + std::strerror(ok ? errno : err));
    ::unlink(tmp.c_str());
    return false;
  }
  const std::string dir = fs::path(path_).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace eng
