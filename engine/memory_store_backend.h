#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/store_backend.h"

namespace eng {

// A store kept in memory: for tests, tools and runs without a data folder.
// Tests may hook every save (to fail it, or to see each text that would
// have reached the disk).
class MemoryStoreBackend : public StoreBackend {
 public:
  MemoryStoreBackend() = default;
  explicit MemoryStoreBackend(std::string text) : text_(std::move(text)) {}

  std::string Name() const override { return "(memory)"; }
  StoreLoad Load() override {
    if (!text_) return {};
    return StoreLoad{StoreLoad::Kind::Text, *text_, ""};
  }
  bool Save(const std::string& text, std::string& error) override {
    if (onSave && !onSave(text, error)) return false;
    text_ = text;
    saves.push_back(text);
    return true;
  }
  bool SetAside(std::string& where, std::string&) override {
    if (text_) aside.push_back(*text_);
    text_.reset();
    where = "(memory aside)";
    return true;
  }

  // Runs before each save; false fails the save with its error.
  std::function<bool(const std::string& text, std::string& error)> onSave;
  std::vector<std::string> saves;  // every text saved, in order
  std::vector<std::string> aside;  // every text set aside
  const std::optional<std::string>& text() const { return text_; }

 private:
  std::optional<std::string> text_;
};

}  // namespace eng
