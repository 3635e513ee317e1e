/*
 * Turns source text into a list of layering faults. IncludesOf picks the include directives out of
 * each file, RoomOf maps the file and the target to rooms, and LayeringFaults tests the pair
 * against the rules. Steps between game rooms aren't faults by themselves: they are gathered as
 * edges, and FindCircles searches them after the last file. The order of the checks matters, since
 * system and platform headers belong to no room. ReadSourceTree builds the same kind of list from
 * disk.
 */
#include "tests/layering/include_rules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

// The order is part of the result: a circle is reported from its earliest room here, so moving an
// entry changes the wording of faults.
const std::vector<std::string> kGameRooms{"board", "play", "ui", "common", "ads", "ads/sdk"};

bool IsGame(const std::string& room) {
  return std::find(kGameRooms.begin(), kGameRooms.end(), room) != kGameRooms.end();
}

struct Include {
  int line;
  std::string target;  // as written
  bool angled;
};

// Takes a line only if its first non-blank character is '#', so "// #include" is passed over.
// Blanks on either side of the '#' are allowed: "  #  include" followed by "play/hints.h" in
// quotes yields play/hints.h. Lines count from 1, and a directive with no closing mark is dropped.
std::vector<Include> IncludesOf(const std::string& text) {
  std::vector<Include> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::size_t k = line.find_first_not_of(" \t");
    if (k == std::string::npos || line[k] != '#') continue;
    k = line.find_first_not_of(" \t", k + 1);
    if (k == std::string::npos || line.compare(k, 7, "include") != 0) continue;
    k = line.find_first_not_of(" \t", k + 7);
    if (k == std::string::npos || (line[k] != '"' && line[k] != '<')) continue;
    const char close = line[k] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, k + 1);
    if (end == std::string::npos) continue;
    out.push_back({n, line.substr(k + 1, end - k - 1), close == '>'});
  }
  return out;
}

// SDL (the desktop) and the browser's own headers.
bool IsPlatformHeader(const std::string& target) {
  return target.rfind("SDL", 0) == 0 || target.rfind("emscripten", 0) == 0;
}

std::string Where(const SourceFile& f, const Include& inc) {
  return f.path + ":" + std::to_string(inc.line) + " includes " + inc.target;
}

// The operating system's own headers: what the desktop's file code uses.
bool IsPosixHeader(const std::string& target) {
  for (const char* h : {"unistd.h", "fcntl.h", "dirent.h", "dlfcn.h", "pthread.h", "sched.h", "poll.h", "termios.h"})
    if (target == h) return true;
  return target.rfind("sys/", 0) == 0;
}

// The front end's folder of a path under frontend/ ("" for the shared files
// at its top), and whether the folder belongs to one platform.
std::string FrontEndFolder(const std::string& path) {
  // For "frontend/sdl/window.cpp" the slashes are at 8 and 12, giving "sdl";
  // "frontend/front_end.h" has no second slash and gives "". The callers pass only paths under
  // frontend/, so the first slash is there.
  const std::size_t a = path.find('/');
  const std::size_t b = path.find('/', a + 1);
  return b == std::string::npos ? "" : path.substr(a + 1, b - a - 1);
}
bool IsPlatformFolder(const std::string& folder) { return folder == "sdl" || folder == "web" || folder == "posix"; }

// What a shared front-end file (the interface, the kit, headless) or the
// page may not include: every platform's own code, and the page no file
// code (its node command line aside, which runs on the machine's files).
void FrontEndFaults(const SourceFile& f, const Include& inc, std::vector<std::string>& faults) {
  const std::string from = FrontEndFolder(f.path);
  const bool toFrontEnd = inc.target.rfind("frontend/", 0) == 0;
  const std::string to = toFrontEnd ? FrontEndFolder(inc.target) : "";
  // Files at the top of frontend/ have the folder "" and so count as shared. Page files sit in
  // "web", a platform folder, so one include can't break both rules here.
  const bool shared = !IsPlatformFolder(from);
  if (shared && ((toFrontEnd && IsPlatformFolder(to)) || IsPlatformHeader(inc.target) || IsPosixHeader(inc.target)))
    faults.push_back(Where(f, inc) + ": what every front end shares includes no platform's code");
  const bool page = from == "web" && f.path.find("/cli_") == std::string::npos;
  if (page && ((toFrontEnd && to == "posix") || IsPosixHeader(inc.target)))
    faults.push_back(Where(f, inc) + ": the page links no file code of the desktop's");
}

// Every circle of the room graph once, starting at its first room in
// kGameRooms order.
void FindCircles(const std::map<std::pair<std::string, std::string>, std::string>& edges,
                 std::vector<std::string>& faults) {
  const std::vector<std::string>& rooms = kGameRooms;
  auto index = [&](const std::string& r) {
    return static_cast<int>(std::find(rooms.begin(), rooms.end(), r) - rooms.begin());
  };
  for (int start = 0; start < static_cast<int>(rooms.size()); ++start) {
    std::vector<int> path{start};
    // Walks depth first with the rooms so far in path. Only rooms later than start are entered, so
    // a circle is found from its earliest room alone: board -> common -> play -> board is reported
    // from board, while the walk from play ignores the step to board, whose index is lower. A room
    // already on the path isn't entered again, which also ends the recursion.
    std::function<void(int)> walk = [&](int at) {
      for (const auto& [edge, example] : edges) {
        if (edge.first != rooms[static_cast<std::size_t>(at)]) continue;
        const int next = index(edge.second);
        if (next == start) {
          std::string names;
          std::string why;
          for (std::size_t k = 0; k < path.size(); ++k) {
            const std::string& from = rooms[static_cast<std::size_t>(path[k])];
            const std::string& to = k + 1 < path.size() ? rooms[static_cast<std::size_t>(path[k + 1])]
                                                        : rooms[static_cast<std::size_t>(start)];
            names += from + " -> ";
            why += (k ? "; " : "") + edges.at({from, to});
          }
          faults.push_back("rooms include each other in a circle: " + names + rooms[static_cast<std::size_t>(start)] +
                           " (" + why + ")");
        } else if (next > start && std::find(path.begin(), path.end(), next) == path.end()) {
          path.push_back(next);
          walk(next);
          path.pop_back();
        }
      }
    };
    walk(start);
  }
}

}  // namespace

std::string RoomOf(const std::string& path) {
  // Must come before the first-folder test, which would call these files "ads".
  if (path.rfind("ads/sdk/", 0) == 0) return "ads/sdk";
  const std::string first = path.substr(0, path.find('/'));
  if (first.size() == path.size()) return "";  // no folder
  for (const char* room : {"board", "play", "ui", "common", "ads", "engine", "frontend", "app"})
    if (first == room) return first;
  return "";
}

std::vector<std::string> LayeringFaults(const std::vector<SourceFile>& files) {
  std::vector<std::string> faults;
  std::map<std::pair<std::string, std::string>, std::string> edges;  // first include of each step
  for (const SourceFile& f : files) {
    const std::string room = RoomOf(f.path);
    if (room.empty()) continue;
    for (const Include& inc : IncludesOf(f.text)) {
      const std::string to = RoomOf(inc.target);
      if (room == "frontend") FrontEndFaults(f, inc, faults);
      // Tested ahead of the room checks: RoomOf("sys/stat.h") is "", so the empty-room exit below
      // would let it pass.
      if (room == "engine" && IsPosixHeader(inc.target)) {
        faults.push_back(Where(f, inc) + ": the engine core has no platform code (the desktop's is in frontend/posix)");
        continue;
      }
      if (IsPlatformHeader(inc.target)) {
        if (IsGame(room) || room == "engine")
          faults.push_back(Where(f, inc) + ": only a front end includes a platform library");
        continue;
      }
      // Standard headers, bare names such as "x.h" and a room's own files stop here.
      if (to.empty() || to == room) continue;
      if (room == "engine") {
        faults.push_back(Where(f, inc) + ": the engine includes nothing but itself");
      } else if (IsGame(room) && (to == "frontend" || to == "app")) {
        faults.push_back(Where(f, inc) + ": the game never includes " + (to == "app" ? "the app" : "a front end"));
      } else if (room == "frontend" && to != "engine") {
        faults.push_back(Where(f, inc) + ": a front end includes only the engine and front ends");
      } else if (IsGame(room) && IsGame(to)) {
        // emplace keeps the first include seen for a step, so later ones neither replace the
        // example nor add a circle.
        edges.emplace(std::make_pair(room, to), Where(f, inc));
      }
    }
  }
  FindCircles(edges, faults);
  return faults;
}

std::vector<SourceFile> ReadSourceTree(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<SourceFile> files;
  for (const char* room : {"board", "play", "ui", "common", "ads", "engine", "frontend", "app"}) {
    const fs::path dir = fs::path(root) / room;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // RoomOf and the prefix tests expect paths from the root with '/', so the path is cut down
      // and normalised first.
      files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
    }
  }
  // Directory iteration has no fixed order; sorting settles the order of the faults and which
  // include stands as the example for a step in a circle.
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}
