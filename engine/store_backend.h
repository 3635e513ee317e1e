#pragma once
#include <string>

namespace eng {

// What a backend found where the store lives.
struct StoreLoad {
  enum class Kind { Absent, Text, Unreadable };
  Kind kind = Kind::Absent;
  std::string text;   // Text: the whole stored text
  std::string error;  // Unreadable: what is wrong with it
};

// Where the settings store keeps its text: a file on desktop, the page's
// storage in a browser, memory in tests. The store hands over the whole text
// each time; a backend only has to keep it whole.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // Where the text lives, for log lines.
  virtual std::string Name() const = 0;
  virtual StoreLoad Load() = 0;
  // Replaces the stored text; durable when it returns true. On false
  // `error` says why and the previous text is still there, whole.
  virtual bool Save(const std::string& text, std::string& error) = 0;
  // Keeps the stored text (damaged or unreadable) for whoever wants to look
  // at it, out of the way of later saves; `where` names the copy.
  virtual bool SetAside(std::string& where, std::string& error) = 0;
  // After a failed SetAside: true when only room for the copy was missing,
  // so the good values may replace the damaged text (a page's storage is
  // small, and one large damaged value can leave no room for its copy);
  // false keeps the stored text untouched.
  virtual bool MayReplaceUnkept() const { return false; }
};

}  // namespace eng
