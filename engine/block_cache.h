#pragma once
#include <cstddef>

namespace eng {

// Scene objects and their components are made and dropped by the hundred on
// every scene load. Their freed blocks are kept, by size, for the next load
// to take again, instead of going back through the general allocator (which
// sorts and merges a whole scene's worth of small blocks on the first
// request after a teardown). Per thread; blocks are never handed back.
// Sanitizer builds pass straight through, so that every free stays visible.
void* TakeBlock(std::size_t size);
void GiveBlock(void* p, std::size_t size) noexcept;

}  // namespace eng
