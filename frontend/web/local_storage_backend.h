#pragma once
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/store_backend.h"

namespace eng::web {

// One named value of the page's localStorage, through the page's store
// (page/page_store.js): a tab reads a value before it may write it, writes
// only while it holds the game and only over what it last read or wrote,
// and the value crosses with its length, so that a NUL is a byte like any
// other. localStorage replaces a value whole on every write.
class LocalStorageBackend : public StoreBackend {
 public:
  explicit LocalStorageBackend(std::string key) : key_(std::move(key)) {}
  std::string Name() const override { return "localStorage \"" + key_ + "\""; }
  StoreLoad Load() override;
  bool Save(const std::string& text, std::string& error) override;
  bool SetAside(std::string& where, std::string& error) override;
  bool MayReplaceUnkept() const override { return noRoom_; }

 private:
  std::string key_;
  bool noRoom_ = false;
};

// The page's progress store: in localStorage when the browser lets the page
// use it (a full or refusing storage still gives what it holds); otherwise
// (storage turned off) one line says so and the game keeps its progress for
// this visit only. Either way the page tells the player when progress
// cannot be saved.
std::unique_ptr<SettingsStore> OpenPageStore(Log& log);

}  // namespace eng::web
