/*
 * Hands out component memory from large chunks, split into classes of equal block size. Allocate
 * reuses a freed block of the class, else cuts the next one from its current chunk, growing when
 * that is used up. Freed blocks go back to their class, and chunks are returned only when the
 * storage is destroyed. The storage deletes itself once Release has been called and no block is
 * live, so blocks may outlast their owner's release.
 */
#include "platform/engine/component_storage.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_STORAGE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_STORAGE_ASAN 1
#endif
#endif
#if defined(ENGINE_STORAGE_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Platform::Engine {

namespace {

// A freed block stays readable only where its free-list link lies, so the
// sanitizer build still reports a use after free.
void PoisonBlock([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#if defined(ENGINE_STORAGE_ASAN)
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));
#endif
}
void UnpoisonBlock([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#if defined(ENGINE_STORAGE_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

// Rounds up to a multiple: 20 bytes to a multiple of 16 gives 35 / 16 * 16 = 32.
size_t RoundUpTo(size_t bytes, size_t to) { return (bytes + to - 1) / to * to; }

}  // namespace

ComponentStorage::~ComponentStorage() {
  for (const auto& [memory, bytes] : mChunks) {
    UnpoisonBlock(memory, bytes);
    ::operator delete(memory, std::align_val_t{kBlockAlign});
  }
}

void ComponentStorage::Release() noexcept {
  bool last = false;
  {
    const std::lock_guard<std::mutex> hold(mLock);
    mReleased = true;
    last = mLive == 0;
  }
  // Deletion waits until the lock is let go, because the mutex is a member of the object being
  // deleted.
  if (last) delete this;
}

ComponentStorage::SizeClass& ComponentStorage::ClassOf(size_t size) {
  for (SizeClass& c : mClasses)
    if (c.size == size) return c;
  SizeClass& c = mClasses.emplace_back();
  c.size = size;
  return c;
}

void ComponentStorage::Grow(SizeClass& c) {
  // A chunk has room for at least four blocks, however large the class is.
  const size_t bytes = std::max(c.nextChunkBytes, RoundUpTo(c.size * 4, kBlockAlign));
  void* memory = ::operator new(bytes, std::align_val_t{kBlockAlign});
  try {
    // If recording the chunk fails, it is freed here, since the destructor frees only recorded
    // chunks.
    mChunks.emplace_back(memory, bytes);
  } catch (...) {
    ::operator delete(memory, std::align_val_t{kBlockAlign});
    throw;
  }
  mChunkBytes += bytes;
  PoisonBlock(memory, bytes);
  c.next = static_cast<char*>(memory);
  // The end falls on a whole block: 1024 bytes of 48-byte blocks hold 21, so cutting stops at
  // 1008.
  c.end = c.next + bytes / c.size * c.size;
  c.nextChunkBytes = std::min(bytes * 2, kLargestChunkBytes);
}

void* ComponentStorage::Allocate(size_t bytes) {
  // A block must be able to hold the free-list link later. Deallocate repeats this rounding to
  // find the class, so it must be given the same byte count.
  const size_t size = RoundUpTo(std::max(bytes, sizeof(FreeBlock)), kBlockAlign);
  const std::lock_guard<std::mutex> hold(mLock);
  SizeClass& c = ClassOf(size);
  void* block = nullptr;
  if (c.free != nullptr) {
    FreeBlock* f = c.free;
    c.free = f->next;
    block = f;
  } else {
    if (c.next == c.end) Grow(c);
    block = c.next;
    c.next += size;
  }
  UnpoisonBlock(block, size);
  ++mLive;
  return block;
}

void ComponentStorage::Deallocate(void* block, size_t bytes) noexcept {
  const size_t size = RoundUpTo(std::max(bytes, sizeof(FreeBlock)), kBlockAlign);
  bool last = false;
  {
    const std::lock_guard<std::mutex> hold(mLock);
    SizeClass& c = ClassOf(size);  // found: its Allocate made it
    auto* f = static_cast<FreeBlock*>(block);
    // The link is written into the freed block itself, and the block freed last is reused first.
    f->next = c.free;
    c.free = f;
    PoisonBlock(block, size);
    last = --mLive == 0 && mReleased;
  }
  if (last) delete this;
}

int64_t ComponentStorage::LiveBlocks() const {
  const std::lock_guard<std::mutex> hold(mLock);
  return mLive;
}

size_t ComponentStorage::ChunkBytes() const {
  const std::lock_guard<std::mutex> hold(mLock);
  return mChunkBytes;
}

}  // namespace Platform::Engine
