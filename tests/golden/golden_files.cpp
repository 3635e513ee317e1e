/*
 * Locates, reads and writes the committed golden texts for the golden tests. An environment
 * variable decides whether a test compares with a file or replaces it.
 */
#include "tests/golden/golden_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

std::string GoldenPath(const std::string& file) { return std::string(NUMTRAIL_SOURCE_DIR) + "/tests/golden/" + file; }

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Unset, empty and "0" mean compare; any other value, even "false", means write.
bool WritingGoldens() {
  const char* w = std::getenv("NUMTRAIL_WRITE_GOLDENS");
  return w != nullptr && *w != '\0' && std::string(w) != "0";
}

void WriteGolden(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  std::printf("wrote %s\n", path.c_str());
}

void PrintTo(const Profile& p, std::ostream* os) { *os << p.name; }
