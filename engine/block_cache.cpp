/*
 * Keeps freed blocks in per-thread lists, one per 16-byte size class, and takes from them before
 * asking the general allocator. GiveBlock must get the size TakeBlock got, since the size alone
 * picks the list.
 */
#include "engine/block_cache.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUMTRAIL_NO_BLOCK_CACHE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define NUMTRAIL_NO_BLOCK_CACHE 1
#endif
#endif

namespace eng {

#ifdef NUMTRAIL_NO_BLOCK_CACHE

void* TakeBlock(std::size_t size) { return ::operator new(size); }
void GiveBlock(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 32;  // blocks up to 512 bytes are kept

struct FreeBlock {
  FreeBlock* next;
};

// Plain pointers only: nothing to run at thread exit.
thread_local FreeBlock* t_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* TakeBlock(std::size_t size) {
  const std::size_t c = ClassOf(size);
  // 496 bytes is class 31, the last one kept; 497 is class 32 and goes to the general allocator,
  // as does size 0.
  if (c == 0 || c >= kClasses) return ::operator new(size);
  if (FreeBlock* b = t_free[c]) {
    t_free[c] = b->next;
    return b;
  }
  // Allocates the full class size: a 20-byte request gets 32 bytes, so the block can later serve
  // any size from 17 to 32.
  return ::operator new(c* kStep);
}

void GiveBlock(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = ClassOf(size);
  if (c == 0 || c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = t_free[c];
  t_free[c] = b;
}

#endif

}  // namespace eng
