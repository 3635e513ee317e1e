/*
 * Holds integers and short texts by key in two maps and writes the whole set as key=value lines
 * through a backend. The backend constructor loads once; Commit checks a change, applies it and
 * saves, while SetInt changes memory and leaves saving to a later Flush. A key lives in one map at
 * a time. When writable_ is false the maps still change, but nothing is written.
 */
#include "engine/settings_store.h"

#include <charconv>

#include "engine/memory_store_backend.h"

namespace eng {

SettingsStore::SettingsStore(Log& log) : backend_(std::make_unique<MemoryStoreBackend>()), log_(log) {}

SettingsStore::SettingsStore(std::unique_ptr<StoreBackend> backend, Log& log, Access access)
    : backend_(std::move(backend)), log_(log), writable_(access == Access::ReadWrite) {
  Load();
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyBytes) return false;
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    // Reading splits a line at its first '=', so a key holding one would come back cut short, and
    // a newline would end the line early.
    if (u < 0x20 || u > 0x7e || c == '=') return false;
  }
  return true;
}

// Measures the store as it would be after the change: touched keys are left out of the maps' sums
// and counted from the ops instead. An op of neither kind below adds nothing, since Commit only
// erases its key.
bool SettingsStore::Fits(const Change& change) const {
  // Each line at its longest: '=', "-2147483648" and '\n'; a text adds its
  // quotes.
  constexpr std::size_t kIntTail = 13;
  auto changed = [&change](const std::string& key) {
    for (const Change::Op& op : change.ops_)
      if (op.key == key) return true;
    return false;
  };
  std::size_t bytes = 0;
  for (const auto& [k, v] : values_)
    if (!changed(k)) bytes += k.size() + kIntTail;
  for (const auto& [k, t] : texts_)
    if (!changed(k)) bytes += k.size() + t.size() + 4;
  for (const Change::Op& op : change.ops_) {
    // A six-byte key counts 6 + 13 = 19 bytes, however few digits the value has.
    if (op.kind == Change::Op::Int) bytes += op.key.size() + kIntTail;
    if (op.kind == Change::Op::Text) bytes += op.key.size() + op.text.size() + 4;
  }
  return bytes <= kMaxTextBytes;
}

bool SettingsStore::IsValidText(std::string_view text) {
  if (text.size() > kMaxText) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Serialize escapes nothing, so a text may not hold the quote that delimits it.
    if (u < 0x20 || u > 0x7e || c == '"') return false;
  }
  return true;
}

bool SettingsStore::SetInt(const std::string& key, int value) {
  if (!IsValidKey(key) || !Fits(Change{{key, value}})) return false;
  // A text left behind would be written after the integers and win at the next load.
  texts_.erase(key);
  values_[key] = value;
  return true;
}

const std::string* SettingsStore::GetText(const std::string& key) const {
  auto it = texts_.find(key);
  // The pointer leads into the map and lasts until the entry is erased, which Commit does even
  // when it sets the same key again.
  return it == texts_.end() ? nullptr : &it->second;
}

// All checks come before the first edit, so a refused change leaves the maps as they were. False
// can also mean that the save failed, and then the new values stay in memory.
bool SettingsStore::Commit(const Change& change) {
  for (const Change::Op& op : change.ops_)
    if (!IsValidKey(op.key) || (op.kind == Change::Op::Text && !IsValidText(op.text))) return false;
  if (!Fits(change)) return false;
  for (const Change::Op& op : change.ops_) {
    // Erasing from both maps lets a key change kind; ops run in order, so the last one for a key
    // wins.
    values_.erase(op.key);
    texts_.erase(op.key);
    if (op.kind == Change::Op::Int) values_[op.key] = op.value;
    if (op.kind == Change::Op::Text) texts_[op.key] = op.text;
  }
  return Flush();
}

bool SettingsStore::Flush() { return Save(); }

bool SettingsStore::SetAside(const Change& change, std::string& where, std::string& error) {
  bool aside = false;
  if (!writable_)
    error = "this run saves nothing";
  else
    aside = backend_->SetAside(where, error);
  // Runs whether or not the old text was set aside; the returned value tells only about the
  // setting aside.
  Commit(change);
  return aside;
}

// Skips bad lines and keeps the good ones, returning false if there was a bad one. A later line
// for a key replaces an earlier one of either kind. With texts null, text lines are checked but
// not stored.
bool SettingsStore::Parse(const std::string& text, std::map<std::string, int>& out,
                          std::map<std::string, std::string>* texts) {
  out.clear();
  if (texts) texts->clear();
  bool whole = true;
  std::string_view rest(text);
  // A UTF-8 byte order mark would make the first key invalid.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // The last line may lack its newline; then the whole rest is used up and the loop ends.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !IsValidKey(line.substr(0, eq))) {
      whole = false;
      continue;
    }
    const std::string_view num = line.substr(eq + 1);
    const std::string key(line.substr(0, eq));
    // The size test keeps a lone quote from serving as both ends.
    if (num.size() >= 2 && num.front() == '"' && num.back() == '"') {
      const std::string_view body = num.substr(1, num.size() - 2);
      if (!IsValidText(body)) {
        whole = false;
        continue;
      }
      out.erase(key);
      if (texts) (*texts)[key] = std::string(body);
      continue;
    }
    int value = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
    // The number must fill the rest of the line: "12x" stops at x and is refused, as is a value
    // too large for int.
    if (num.empty() || ec != std::errc() || p != num.data() + num.size()) {
      whole = false;
      continue;
    }
    if (texts) texts->erase(key);
    out[key] = value;
  }
  return whole;
}

std::string SettingsStore::Serialize(const std::map<std::string, int>& values,
                                     const std::map<std::string, std::string>& texts) {
  std::string s;
  for (const auto& [k, v] : values) {
    s += k;
    s += '=';
    s += std::to_string(v);
    s += '\n';
  }
  for (const auto& [k, t] : texts) {
    s += k;
    s += "=\"";
    s += t;
    s += "\"\n";
  }
  return s;
}

void SettingsStore::Load() {
  const StoreLoad got = backend_->Load();
  // No store yet is no error: the maps stay empty and nothing is logged.
  if (got.kind == StoreLoad::Kind::Absent) return;
  const std::string name = backend_->Name();
  std::string problem;
  if (got.kind == StoreLoad::Kind::Text) {
    if (Parse(got.text, values_, &texts_)) return;
    // Parse has filled the maps even though it reported damage, so this counts what survived.
    const std::size_t good = values_.size() + texts_.size();
    problem = "the settings store " + name + " is damaged; kept its " + std::to_string(good) + " good value" +
              (good == 1 ? "" : "s");
  } else {
    problem = "cannot read the settings store " + name + " (" + got.error + "); playing with an empty store";
  }
  if (!writable_) {
    log_.Error(problem + "; left as it is, since this run saves nothing");
    return;
  }
  // Keep the damaged text for whoever wants to look at it; never write over
  // it. Once it is aside, the good values are written back at once.
  std::string where, error;
  if (!backend_->SetAside(where, error)) {
    if (backend_->MayReplaceUnkept()) {
      log_.Error(problem + "; no room to keep it aside (" + error + "), so the good values replace it");
      Save();
      return;
    }
    // From here on Save refuses, so the text that could not be set aside is not overwritten.
    writable_ = false;
    log_.Error(problem + "; could not set it aside (" + error + "), so this run saves nothing");
    return;
  }
  log_.Error(problem + "; kept it aside as " + where);
  Save();
}

bool SettingsStore::Save() {
  // Returns before lastSaveFailed_ is touched, so that flag speaks only of saves the backend was
  // asked to make.
  if (!writable_) return false;
  std::string error;
  lastSaveFailed_ = !backend_->Save(Serialize(values_, texts_), error);
  if (!lastSaveFailed_) return true;
  log_.Error("cannot write the settings store " + backend_->Name() + ": " + error);
  return false;
}

}  // namespace eng
