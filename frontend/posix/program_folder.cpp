/*
 * Finds the running program's folder through /proc and looks for the window module from there,
 * with an empty string as the answer for any failure.
 */
#include "frontend/posix/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace eng::frontend {

std::string ProgramFolder() {
  // The kernel's link to the running binary, read until it fits.
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "";
    // readlink cuts a long path without an error, so a full buffer may hold only part of it: a
    // 256-byte path is read again with 512.
    if (static_cast<std::size_t>(n) < buf.size()) {
      const std::string path(buf.data(), static_cast<std::size_t>(n));
      const std::size_t slash = path.rfind('/');
      return slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }
    if (buf.size() >= (1u << 16)) return "";
    buf.resize(buf.size() * 2);
  }
}

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string FindWindowModule(const std::string& programFolder, const std::string& installedRelative) {
  if (programFolder.empty()) return "";
  const std::string beside = programFolder + kWindowModuleFile;
  if (IsRegularFile(beside)) return beside;
  // The folder already ends in a slash: /usr/bin/ and ../lib/numtrail give
  // /usr/bin/../lib/numtrail/.
  const std::string installed = programFolder + installedRelative + "/" + kWindowModuleFile;
  return IsRegularFile(installed) ? installed : "";
}

}  // namespace eng::frontend
