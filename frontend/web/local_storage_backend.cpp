/*
 * Keeps the game's progress in the browser through the page's numtrailStore object, falling back
 * to memory when the page refuses. Each call into JavaScript returns an allocated buffer and its
 * length, which Take turns into a string and frees. OpenPageStore must run before a backend is
 * used, since it installs the conversion helpers the other calls share.
 */
#include "frontend/web/local_storage_backend.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/memory_store_backend.h"

namespace eng::web {

namespace {

constexpr const char* kKey = "numtrail.progress";

// Texts come back as malloc'd UTF-8 bytes with their length (the caller
// frees them) and go out with theirs: nothing stops at a NUL.
// clang-format off
EM_JS(void, JsStoreInit, (), {
  globalThis._ntBytes = function(s, lengthPtr) {
    const b = new TextEncoder().encode(s);
    const p = _malloc(b.length + 1);
    HEAPU8.set(b, p);
    HEAPU8[p + b.length] = 0;
    // The address counts bytes, HEAP32 four-byte cells: address 1024 is index 256.
    HEAP32[lengthPtr >> 2] = b.length;
    return p;
  };
  globalThis._ntText = function(p, n) { return new TextDecoder().decode(HEAPU8.subarray(p, p + n)); };
});
// An empty answer means the store may be used. A missing numtrailStore is reported here, because
// read, write and setAside use it unchecked.
EM_JS(char*, JsStoreRefused, (int* length), {
  return _ntBytes(globalThis.numtrailStore ? numtrailStore.refused() : "the page has no store", length);
});
EM_JS(char*, JsStoreRead, (const char* key, int* state, int* length), {
  const r = numtrailStore.read(UTF8ToString(key));
  HEAP32[state >> 2] = r.state;
  return _ntBytes(r.text, length);
});
EM_JS(char*, JsStoreWrite, (const char* key, const char* text, int textLength, int* length), {
  return _ntBytes(numtrailStore.write(UTF8ToString(key), _ntText(text, textLength)), length);
});
EM_JS(char*, JsStoreSetAside, (const char* key, int* length), {
  return _ntBytes(numtrailStore.setAside(UTF8ToString(key)), length);
});
EM_JS(void, JsStoreNotSaved, (), {
  if (globalThis.numtrailStore) numtrailStore.notSaved();
});
// clang-format on

std::string Take(char* s, int length) {
  std::string out(s, static_cast<std::size_t>(length));
  std::free(s);
  return out;
}

}  // namespace

StoreLoad LocalStorageBackend::Load() {
  int state = 0;
  int length = 0;
  char* bytes = JsStoreRead(key_.c_str(), &state, &length);
  std::string text = Take(bytes, length);
  StoreLoad got;
  // The text is the saved value in state 1 and the reason in state 2; with another state it is
  // dropped and the result stays as constructed.
  if (state == 1) {
    got.kind = StoreLoad::Kind::Text;
    got.text = std::move(text);
  } else if (state == 2) {
    got.kind = StoreLoad::Kind::Unreadable;
    got.error = std::move(text);
  }
  return got;
}

bool LocalStorageBackend::Save(const std::string& text, std::string& error) {
  int length = 0;
  char* bytes = JsStoreWrite(key_.c_str(), text.data(), static_cast<int>(text.size()), &length);
  // An empty answer means success, so error is overwritten either way.
  error = Take(bytes, length);
  return error.empty();
}

// The page's answer: "0" and where the copy is, "1" and why it failed, or
// "2" and why when only room for the copy was missing.
bool LocalStorageBackend::SetAside(std::string& where, std::string& error) {
  int length = 0;
  char* bytes = JsStoreSetAside(key_.c_str(), &length);
  const std::string answer = Take(bytes, length);
  // An empty answer counts as a plain failure. "2full" gives code '2' and rest "full": the call
  // fails and noRoom_ is set.
  const char code = answer.empty() ? '1' : answer[0];
  const std::string rest = answer.empty() ? "no answer" : answer.substr(1);
  // Assigned on each attempt, so MayReplaceUnkept reflects the latest one only.
  noRoom_ = code == '2';
  if (code == '0') {
    where = rest;
    return true;
  }
  error = rest;
  return false;
}

std::unique_ptr<SettingsStore> OpenPageStore(Log& log) {
  JsStoreInit();
  int length = 0;
  char* bytes = JsStoreRefused(&length);
  const std::string refused = Take(bytes, length);
  if (!refused.empty()) {
    log.Warn("the browser keeps no progress for this page (" + refused + "); playing on, for this visit only");
    JsStoreNotSaved();
    return std::make_unique<SettingsStore>(std::make_unique<MemoryStoreBackend>(), log);
  }
  auto store = std::make_unique<SettingsStore>(std::make_unique<LocalStorageBackend>(kKey), log);
  // A store that opened but cannot be written is still returned, and the page is told.
  if (!store->writable()) JsStoreNotSaved();
  return store;
}

}  // namespace eng::web
