#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// The device profiles every golden file is made at, and how the files are
// read and (with NUMTRAIL_WRITE_GOLDENS=1, as `./build.sh goldens` does)
// written anew.
struct Profile {
  const char* name;  // file name stem
  int w, h, dpi;
};

inline constexpr Profile kProfiles[] = {
    {"1080x2340_420", 1080, 2340, 420}, {"1080x1920_480", 1080, 1920, 480}, {"1440x3200_560", 1440, 3200, 560},
    {"768x1024_160", 768, 1024, 160},   {"1536x2048_320", 1536, 2048, 320},
};

// The seed of every golden run.
inline constexpr int kGoldenSeed = 7;

std::string GoldenPath(const std::string& file);  // in tests/golden
std::string ReadFile(const std::string& path);
std::vector<std::string> Lines(const std::string& text);
bool WritingGoldens();
void WriteGolden(const std::string& path, const std::string& text);

void PrintTo(const Profile& p, std::ostream* os);
