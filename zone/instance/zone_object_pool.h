#pragma once

// ZoneObjectPool: the memory of one zone's units and spells. Blocks of one
// size come from chunks of their own: the last freed block first, else the
// next one never used. A zone's objects of one kind so lie together, in
// few pages, instead of wherever the heap had room (in a zone of thousands
// of units each step of the tick's walk was a TLB miss on top of the cache
// miss). Chunks grow from 16 KB to 2 MB; the 2 MB ones are aligned to their
// size and offered to the system as huge pages.
//
// Objects are made with NewPooled and held by Ref like any other: the
// count and the object share one block, freed when the last count (weak
// ones included) goes. The owner lets go with Release; the pool itself
// goes once that has happened and its last block is freed, so an object
// that outlives its zone keeps its memory.
//
// Threading: the last reference to an object may end on any thread, so
// Allocate and Deallocate lock.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "base/lang/object.h"

namespace CommonAI::Zone::Instance {

class ZoneObjectPool {
 public:
  // Blocks are aligned to this, and their sizes rounded up to it.
  static constexpr size_t kBlockAlign = 64;
  static constexpr size_t kFirstChunkBytes = size_t{16} << 10;
  static constexpr size_t kLargestChunkBytes = size_t{2} << 20;

  // A new pool; it lives until Release and the last Deallocate.
  static ZoneObjectPool* Create() { return new ZoneObjectPool(); }

  ZoneObjectPool(const ZoneObjectPool&) = delete;
  ZoneObjectPool& operator=(const ZoneObjectPool&) = delete;

  // The owner is done with the pool: no Allocate after this.
  void Release() noexcept;

  // A block of at least `bytes`, aligned to kBlockAlign.
  void* Allocate(size_t bytes);
  // `bytes` as given to the Allocate that returned `block`.
  void Deallocate(void* block, size_t bytes) noexcept;

  // Blocks handed out and not freed; bytes of chunks taken from the heap.
  int64_t LiveBlocks() const;
  size_t ChunkBytes() const;

 private:
  ZoneObjectPool() = default;
  ~ZoneObjectPool();

  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    size_t size = 0;
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the first block never handed out
    char* end = nullptr;
    size_t nextChunkBytes = kFirstChunkBytes;
  };
  struct Chunk {
    void* memory;
    size_t bytes;
    bool large;
  };

  SizeClass& classOf(size_t size);
  void grow(SizeClass& c);

  mutable std::mutex mLock;
  std::vector<SizeClass> mClasses;
  std::vector<Chunk> mChunks;
  int64_t mLive = 0;
  size_t mChunkBytes = 0;
  bool mReleased = false;
};

// The allocator of NewPooled: hands the pool's blocks to a shared pointer's
// count and object.
template <class T>
class ZonePoolAllocator {
 public:
  using value_type = T;

  explicit ZonePoolAllocator(ZoneObjectPool* pool) noexcept : mPool(pool) {}
  template <class U>
  ZonePoolAllocator(const ZonePoolAllocator<U>& other) noexcept : mPool(other.Pool()) {}

  T* allocate(size_t n) {
    static_assert(alignof(T) <= ZoneObjectPool::kBlockAlign);
    return static_cast<T*>(mPool->Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { mPool->Deallocate(p, n * sizeof(T)); }

  ZoneObjectPool* Pool() const noexcept { return mPool; }
  template <class U>
  bool operator==(const ZonePoolAllocator<U>& other) const noexcept {
    return mPool == other.Pool();
  }

 private:
  ZoneObjectPool* mPool;
};

// A T made in `pool`'s memory; without a pool, on the heap as New makes it.
template <class T, class... A>
CommonLang::Ref<T> NewPooled(ZoneObjectPool* pool, A&&... args) {
  if (pool == nullptr) return CommonLang::New<T>(std::forward<A>(args)...);
  return std::allocate_shared<T>(ZonePoolAllocator<T>(pool), std::forward<A>(args)...);
}

}  // namespace CommonAI::Zone::Instance
