#pragma once
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/store_backend.h"

namespace eng::web {

// The store as one value of the page's localStorage, which replaces a value
// whole on every write (synchronous, atomic per item).
class LocalStorageBackend : public StoreBackend {
 public:
  explicit LocalStorageBackend(std::string key) : key_(std::move(key)) {}
  std::string Name() const override { return "localStorage \"" + key_ + "\""; }
  StoreLoad Load() override;
  bool Save(const std::string& text, std::string& error) override;
  bool SetAside(std::string& where, std::string& error) override;

 private:
  std::string key_;
};

// The page's store: in localStorage when the browser lets the page write
// there; otherwise (private browsing, storage turned off or full) one line
// says so and the game keeps its progress for this visit only.
std::unique_ptr<SettingsStore> OpenPageStore(Log& log);

}  // namespace eng::web
