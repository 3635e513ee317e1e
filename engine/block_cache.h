#pragma once
#include <cstddef>
#include <vector>

namespace eng {

// Scene objects and their components are made and dropped by the hundred on
// every scene load. Their freed blocks are kept, by size, for the next load
// to take again, instead of going back through the general allocator (which
// sorts and merges a whole scene's worth of small blocks on the first
// request after a teardown). Per thread; blocks are never handed back.
// Sanitizer builds pass straight through, so that every free stays visible.
void* TakeBlock(std::size_t size);
void GiveBlock(void* p, std::size_t size) noexcept;

// The same for the small lists an object keeps (its children, its
// components): their storage comes from the kept blocks too.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace eng
