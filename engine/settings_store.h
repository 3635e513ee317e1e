#pragma once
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
// as one `KEY=VALUE` line per key. Each Flush or Commit hands the whole text
// to the backend, which keeps it whole: a commit is durable when it returns
// true, and a kill at any instant leaves the last completed commit.
class SettingsStore {
 public:
  // Memory only: tests, tools, runs without a data folder.
  explicit SettingsStore(Log& log);
  // Reads what the backend holds. Damaged lines are dropped and the damaged
  // text is set aside; a store that cannot be read or set aside is never
  // written over, unless the backend says only room for the copy was
  // missing (then the good values replace it).
  SettingsStore(std::unique_ptr<StoreBackend> backend, Log& log);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  // Sets a value in memory; false (and nothing changes) for a key the
  // stored form cannot hold.
  bool SetInt(const std::string& key, int value);
  // Writes every value; false (and an error line) when it cannot.
  bool Flush();
  // Sets every pair and writes them in one save, so that they reach the
  // disk together or not at all. False for a bad key (nothing changes) or
  // a failed write (the values stay set in memory).
  bool Commit(const std::vector<std::pair<std::string, int>>& values);

  // While a batch is alive, Flush only notes that a write is due; the end
  // of the outermost batch writes once, so that every value set inside it
  // reaches the disk together or not at all.
  class Batch {
   public:
    explicit Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
    ~Batch() {
      if (--store_.batchDepth_ == 0 && store_.flushDue_) store_.Flush();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  // False when the stored text could neither be read nor set aside: this run
  // keeps its progress in memory only.
  bool writable() const { return writable_; }
  const std::map<std::string, int>& values() const { return values_; }
  StoreBackend& backend() { return *backend_; }

  // A key is printable ASCII without '=', at least one character long.
  static bool IsValidKey(std::string_view key);
  // Reads the stored form; true when every line was good. `out` holds every
  // good line either way (the last one wins for a repeated key). Accepts
  // CRLF line ends, a byte-order mark at the start and a last line without
  // its line feed.
  static bool Parse(const std::string& text, std::map<std::string, int>& out);
  static std::string Serialize(const std::map<std::string, int>& values);

 private:
  void Load();
  bool Save();
  std::unique_ptr<StoreBackend> backend_;
  Log& log_;
  std::map<std::string, int> values_;
  bool writable_ = true;
  int batchDepth_ = 0;
  bool flushDue_ = false;
};

}  // namespace eng
