/*
 * Builds one JSON text by appending to a string as values are written. Every value passes through
 * Comma, which reads a stack with one flag per open container, so callers never write separators
 * themselves. Nesting is not checked: the caller must open, key and close in a valid order.
 */
#include "engine/json_writer.h"

#include <cmath>
#include <cstdio>

namespace eng {

// After a key the value follows its colon directly, so the mark is spent and no comma is written.
// Otherwise the first element only clears its container's flag: 1 then 2 in an array give [1,2.
void JsonWriter::Comma() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::Open(char c) {
  Comma();
  out_ += c;
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::Close(char c) {
  out_ += c;
  if (!first_.empty()) first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view k) {
  String(k);
  out_ += ':';
  // Set after String, whose own Comma call would otherwise use it up.
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view s) {
  Comma();
  out_ += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::Int(long long v) {
  Comma();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::Number(double v) {
  Comma();
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(v)) {
    out_ += "null";
    return *this;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  // Keep plain pixel values exact to the thousandth.
  if (std::fabs(v) >= 1e5 || std::fabs(v) < 1e-3)
    out_ += buf;
  else {
    // Trailing zeros and a bare point are trimmed: 2.5000 becomes 2.5 and 3.0000 becomes 3.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    out_ += s;
  }
  return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
  Comma();
  out_ += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Comma();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::Point(Vec2 p) {
  BeginArray();
  Number(p.x);
  Number(p.y);
  return EndArray();
}

JsonWriter& JsonWriter::Rgba(Color c) {
  BeginArray();
  Int(c.r);
  Int(c.g);
  Int(c.b);
  Int(c.a);
  return EndArray();
}

}  // namespace eng
