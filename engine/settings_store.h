#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/store_backend.h"

namespace eng {

// The persistent key/value store: 32-bit integers under string keys, kept
// as one `KEY=VALUE` line per key, and a few texts as `KEY="TEXT"` lines.
// Each Flush or Commit hands the whole text to the backend, which keeps it
// whole: a commit is durable when it returns true, and a kill at any instant
// leaves the last completed commit.
class SettingsStore {
 public:
  // Memory only: tests, tools, runs without a data folder.
  explicit SettingsStore(Log& log);
  // Reads what the backend holds. Damaged lines are dropped and the damaged
  // text is set aside; a store that cannot be read or set aside is never
  // written over, unless the backend says only room for the copy was
  // missing (then the good values replace it). A read-only store reads and
  // never writes, not even to set a damaged text aside.
  enum class Access { ReadWrite, ReadOnly };
  SettingsStore(std::unique_ptr<StoreBackend> backend, Log& log, Access access = Access::ReadWrite);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  // Sets a value in memory; false (and nothing changes) for a key the
  // stored form cannot hold, or one more than the stored text has room for.
  bool SetInt(const std::string& key, int value);
  const std::string* GetText(const std::string& key) const;
  // Writes every value; false (and an error line) when it cannot.
  bool Flush();

  // Values that reach the disk together or not at all: one save.
  class Change {
   public:
    Change() = default;
    Change(std::initializer_list<std::pair<std::string, int>> ints) {
      for (const auto& [k, v] : ints) SetInt(k, v);
    }
    Change& SetInt(std::string key, int value) {
      ops_.push_back({Op::Int, std::move(key), value, {}});
      return *this;
    }
    Change& SetText(std::string key, std::string text) {
      ops_.push_back({Op::Text, std::move(key), 0, std::move(text)});
      return *this;
    }
    // Removes the key, integer or text.
    Change& Erase(std::string key) {
      ops_.push_back({Op::Erase, std::move(key), 0, {}});
      return *this;
    }

   private:
    friend class SettingsStore;
    struct Op {
      enum Kind { Int, Text, Erase } kind;
      std::string key;
      int value;
      std::string text;
    };
    std::vector<Op> ops_;
  };
  // Applies the change and writes it in one save. False for a bad key or
  // text (nothing changes) or a failed write (the values stay set in memory).
  bool Commit(const Change& change);
  // Keeps the stored text aside (as a damaged store is kept), then commits
  // the change: for a value that read but turned out unusable. `where` names
  // the copy; false when it could not be set aside (the change is still
  // made).
  bool SetAside(const Change& change, std::string& where, std::string& error);

  // False when the stored text could neither be read nor set aside, or the
  // owner stopped saving: this run keeps its progress in memory only.
  bool writable() const { return writable_; }
  // True while what is in memory is also stored: no save was refused, or
  // the last one went through.
  bool saved() const { return writable_ && !lastSaveFailed_; }
  const std::map<std::string, int>& values() const { return values_; }
  const std::map<std::string, std::string>& texts() const { return texts_; }
  StoreBackend& backend() { return *backend_; }

  // The most the stored text may take: what the file store reads back (it
  // refuses more), so nothing is written that could not be read again.
  static constexpr std::size_t kMaxTextBytes = 1u << 20;
  static constexpr std::size_t kMaxKeyBytes = 1024;
  // A key is printable ASCII without '=', 1 to kMaxKeyBytes characters.
  static bool IsValidKey(std::string_view key);
  // A text is printable ASCII without '"', at most kMaxText characters.
  static constexpr std::size_t kMaxText = 64 * 1024;
  static bool IsValidText(std::string_view text);
  // Reads the stored form; true when every line was good. `out` holds every
  // good line either way (the last one wins for a repeated key). Accepts
  // CRLF line ends, a byte-order mark at the start and a last line without
  // its line feed.
  static bool Parse(const std::string& text, std::map<std::string, int>& out,
                    std::map<std::string, std::string>* texts = nullptr);
  static std::string Serialize(const std::map<std::string, int>& values,
                               const std::map<std::string, std::string>& texts = {});

 private:
  void Load();
  bool Save();
  // Whether the stored text, with the change made, stays within its bound.
  bool Fits(const Change& change) const;
  std::unique_ptr<StoreBackend> backend_;
  Log& log_;
  std::map<std::string, int> values_;
  std::map<std::string, std::string> texts_;
  bool writable_ = true;
  bool lastSaveFailed_ = false;
};

}  // namespace eng
