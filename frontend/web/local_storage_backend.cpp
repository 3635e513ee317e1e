#include "frontend/web/local_storage_backend.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/memory_store_backend.h"

namespace eng::web {

namespace {

constexpr const char* kKey = "numtrail.progress";

// Each returns a malloc'd string the caller frees (or null for none), so
// that the page's own error texts reach the log.
// clang-format off
EM_JS(void, JsStorageInit, (), {
  globalThis._ntNewString = function(v) {
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  };
});
EM_JS(void, JsStorageRemove, (const char* key), {
  try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
EM_JS(char*, JsStorageGet, (const char* key, int* state), {
  try {
    const v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) { HEAP32[state >> 2] = 0; return 0; }
    HEAP32[state >> 2] = 1;
    return _ntNewString(v);
  } catch (e) {
    HEAP32[state >> 2] = 2;
    return _ntNewString(String(e && e.name || e));
  }
});
EM_JS(char*, JsStorageSet, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 0;
  } catch (e) {
    return _ntNewString(String(e && e.name || e));
  }
});
EM_JS(char*, JsStorageMove, (const char* from, const char* to), {
  try {
    const s = window.localStorage;
    const v = s.getItem(UTF8ToString(from));
    if (v !== null) s.setItem(UTF8ToString(to), v);
    s.removeItem(UTF8ToString(from));
    return 0;
  } catch (e) {
    return _ntNewString(String(e && e.name || e));
  }
});
EM_JS(double, JsNow, (), { return Date.now(); });
// clang-format on

std::string Take(char* s) {
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

}  // namespace

StoreLoad LocalStorageBackend::Load() {
  int state = 0;
  std::string text = Take(JsStorageGet(key_.c_str(), &state));
  StoreLoad got;
  if (state == 1) {
    got.kind = StoreLoad::Kind::Text;
    got.text = std::move(text);
  } else if (state == 2) {
    got.kind = StoreLoad::Kind::Unreadable;
    got.error = text;
  }
  return got;
}

bool LocalStorageBackend::Save(const std::string& text, std::string& error) {
  error = Take(JsStorageSet(key_.c_str(), text.c_str()));
  return error.empty();
}

bool LocalStorageBackend::SetAside(std::string& where, std::string& error) {
  where = key_ + ".damaged-" + std::to_string(static_cast<long long>(JsNow()));
  error = Take(JsStorageMove(key_.c_str(), where.c_str()));
  if (error.empty()) where = "localStorage \"" + where + "\"";
  return error.empty();
}

std::unique_ptr<SettingsStore> OpenPageStore(Log& log) {
  JsStorageInit();
  auto backend = std::make_unique<LocalStorageBackend>(kKey);
  // A page may be refused its storage outright (private browsing, storage
  // off, quota): find out once, before the first save would.
  int state = 0;
  std::string error = Take(JsStorageGet(kKey, &state));
  if (state != 2) {
    const std::string probe = std::string(kKey) + ".probe";
    error = Take(JsStorageSet(probe.c_str(), "1"));
    JsStorageRemove(probe.c_str());
  }
  if (!error.empty()) {
    log.Warn("the browser keeps no progress for this page (" + error + "); playing on, for this visit only");
    return std::make_unique<SettingsStore>(std::make_unique<MemoryStoreBackend>(), log);
  }
  return std::make_unique<SettingsStore>(std::move(backend), log);
}

}  // namespace eng::web
