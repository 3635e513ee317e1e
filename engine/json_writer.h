#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

// A small streaming JSON writer (one line, no spaces).
class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Key(std::string_view k);
  JsonWriter& String(std::string_view s);
  JsonWriter& Int(long long v);
  JsonWriter& Number(double v);
  JsonWriter& Bool(bool v);
  JsonWriter& Null();
  JsonWriter& Point(Vec2 p);  // [x, y]
  JsonWriter& Rgba(Color c);  // [r, g, b, a]
  const std::string& str() const { return out_; }

 private:
  JsonWriter& Open(char c);
  JsonWriter& Close(char c);
  void Comma();
  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
};

}  // namespace eng
