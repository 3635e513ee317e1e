/*
 * Turns asset names into file paths and reads them through the reader. Both loads first refuse a
 * name that could climb out of its root; LoadText then resolves links and compares the real path
 * with the real root before it reads. Failure gives nothing, with the reason in `error` when the
 * caller passed one.
 */
#include "engine/assets.h"

#include <cerrno>

namespace eng {

namespace {
// Asset paths are ours, but keep them inside the root all the same.
bool SafeRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  // Compares whole pieces between slashes: "a/../b" is refused at its second piece, while "a..b"
  // passes. After the last piece `start` is size + 1, which ends the loop.
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    if (p.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

std::string Assets::TextPath(const std::string& path) const { return root_ + "/" + path + ".txt"; }

std::string Assets::FilePath(const std::string& path) const { return fileRoot_ + "/" + path; }

std::optional<std::string> Assets::Read(const std::string& path, std::string* error) const {
  if (!reader_) {
    if (error) *error = "no file reader on this platform";
    return std::nullopt;
  }
  FileRead r = reader_->Read(path);
  if (!r.ok) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  return std::move(r.text);
}

std::optional<std::string> Assets::LoadText(const std::string& path, std::string* error) const {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!SafeRelative(path)) return fail("'" + path + "' is not a path inside the assets");
  const std::string file = TextPath(path);
  if (!reader_) return fail(file + ": no file reader on this platform");
  const std::string real = reader_->Resolve(file);
  if (real.empty()) {
    // Nothing there, or a link that leads back to itself: the reader says which.
    const FileRead r = reader_->Read(file);
    return fail(file + ": " + (r.ok || r.errorNumber == ENOENT ? std::string("no such file") : r.error));
  }
  const std::string root = reader_->Resolve(root_);
  // The slash is part of the comparison, so a root "/x/data" does not accept "/x/data2/a.txt".
  if (root.empty() || real.compare(0, root.size() + 1, root + "/") != 0)
    return fail(file + ": leads out of the assets folder (to " + real + ")");
  std::string why;
  // Reads the resolved path, the one just compared with the root.
  std::optional<std::string> text = Read(real, &why);
  if (!text) return fail(file + ": " + why);
  return text;
}

std::optional<std::string> Assets::LoadFile(const std::string& path, std::string* error) const {
  if (!SafeRelative(path)) {
    if (error) *error = "'" + path + "' is not a path inside the assets";
    return std::nullopt;
  }
  return Read(FilePath(path), error);
}

}  // namespace eng
