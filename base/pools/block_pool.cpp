/*
 * Carves large chunks into equal blocks, one size class per rounded size, and recycles freed
 * blocks through a list threaded through the blocks themselves. Allocate rounds the request, finds
 * its class and takes the free-list head or the next unused block, calling Grow when the chunk is
 * used up; Deallocate rounds the same way, so it reaches the same class. One mutex guards the
 * classes, chunks and counters, and whichever of Release and the final Deallocate comes last
 * deletes the pool.
 */
#include "base/pools/block_pool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLOCK_POOL_ASAN 1
#endif
#endif
#if defined(BLOCK_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace CommonLang {

namespace {

// A freed block stays readable only where its free-list link lies, so the
// sanitizer build still reports a use after free.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#if defined(BLOCK_POOL_ASAN)
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#if defined(BLOCK_POOL_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

size_t RoundUp(size_t bytes, size_t to) { return (bytes + to - 1) / to * to; }

}  // namespace

BlockPool::~BlockPool() {
  for (const Chunk& c : mChunks) {
    Unpoison(c.memory, c.bytes);
    if (c.large) {
      std::free(c.memory);
    } else {
      ::operator delete(c.memory, std::align_val_t{kBlockAlign});
    }
  }
}

void BlockPool::Release() noexcept {
  bool last = false;
  {
    const std::lock_guard<std::mutex> hold(mLock);
    mReleased = true;
    last = mLive == 0;
  }
  // The delete waits until the guard's scope has closed, because the mutex is a member and must
  // not be destroyed while held.
  if (last) delete this;
}

// The reference holds only until another size is added, since that may move the vector's elements.
BlockPool::SizeClass& BlockPool::ClassOf(size_t size) {
  for (SizeClass& c : mClasses) {
    if (c.size == size) return c;
  }
  SizeClass& c = mClasses.emplace_back();
  c.size = size;
  return c;
}

void BlockPool::Grow(SizeClass& c) {
  // A chunk has room for at least four blocks: a size of 8192 asks for 32768 bytes, more than the
  // first 16384.
  size_t bytes = std::max(c.nextChunkBytes, RoundUp(c.size * 4, kBlockAlign));
  const bool large = bytes >= kLargestChunkBytes;
  void* memory = nullptr;
  if (large) {
    bytes = RoundUp(bytes, kLargestChunkBytes);
    memory = std::aligned_alloc(kLargestChunkBytes, bytes);
    if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, bytes, MADV_HUGEPAGE);  // a hint; refused, the pages stay small
#endif
  } else {
    memory = ::operator new(bytes, std::align_val_t{kBlockAlign});
  }
  try {
    // Until the chunk is recorded nothing else owns the memory, so a failed push frees it here and
    // leaves the class unchanged.
    mChunks.push_back(Chunk{memory, bytes, large});
  } catch (...) {
    if (large) {
      std::free(memory);
    } else {
      ::operator delete(memory, std::align_val_t{kBlockAlign});
    }
    throw;
  }
  mChunkBytes += bytes;
  Poison(memory, bytes);
  c.next = static_cast<char*>(memory);
  // The end is cut to whole blocks, so Allocate can detect a used-up chunk by equality: 16384
  // bytes in blocks of 192 give 85 blocks, ending at 16320.
  c.end = c.next + bytes / c.size * c.size;
  c.nextChunkBytes = std::min(bytes * 2, kLargestChunkBytes);
}

void* BlockPool::Allocate(size_t bytes) {
  const size_t size = RoundUp(std::max(bytes, sizeof(FreeBlock)), kBlockAlign);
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
  Unpoison(block, size);
  ++mLive;
  return block;
}

void BlockPool::Deallocate(void* block, size_t bytes) noexcept {
  const size_t size = RoundUp(std::max(bytes, sizeof(FreeBlock)), kBlockAlign);
  bool last = false;
  {
    const std::lock_guard<std::mutex> hold(mLock);
    SizeClass& c = ClassOf(size);  // found: its Allocate made it
    auto* f = static_cast<FreeBlock*>(block);
    f->next = c.free;
    c.free = f;
    Poison(block, size);
    last = --mLive == 0 && mReleased;
  }
  if (last) delete this;
}

int64_t BlockPool::LiveBlocks() const {
  const std::lock_guard<std::mutex> hold(mLock);
  return mLive;
}

size_t BlockPool::ChunkBytes() const {
  const std::lock_guard<std::mutex> hold(mLock);
  return mChunkBytes;
}

}  // namespace CommonLang
