#pragma once

// BlockPool: memory for many objects of a few sizes, owned by one owner (a
// zone, a runtime) and kept apart from the general heap. Blocks of one size
// come from chunks of their own: the last freed block first, else the next
// one never used. The owner's objects of one kind so lie together, in few
// pages and in the order they were made, instead of wherever the heap had
// room between other objects (in a walk over thousands of them each step
// was a TLB miss on top of the cache miss). Chunks grow from 16 KB to 2 MB;
// the 2 MB ones are aligned to their size and offered to the system as
// huge pages. Each block starts on a cache line, so an object's fields fall
// on the same lines in every one of them.
//
// Objects are made with MakeInPool and held by shared pointers like any
// other: the count and the object share one block, freed when the last
// count (weak ones included) goes. The owner lets go with Release; the pool
// itself goes once that has happened and its last block is freed, so an
// object that outlives its owner keeps its memory.
//
// Threading: the last reference to an object may end on any thread, so
// Allocate and Deallocate lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace CommonLang {

class BlockPool {
 public:
  // Blocks are aligned to this, and their sizes rounded up to it.
  static constexpr size_t kBlockAlign = 64;
  static constexpr size_t kFirstChunkBytes = size_t{16} << 10;
  static constexpr size_t kLargestChunkBytes = size_t{2} << 20;

  // A new pool; it lives until Release and the last Deallocate.
  static BlockPool* Create() { return new BlockPool(); }

  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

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
  BlockPool() = default;
  ~BlockPool();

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

  SizeClass& ClassOf(size_t size);
  void Grow(SizeClass& c);

  mutable std::mutex mLock;
  std::vector<SizeClass> mClasses;
  std::vector<Chunk> mChunks;
  int64_t mLive = 0;
  size_t mChunkBytes = 0;
  bool mReleased = false;
};

// Hands a pool's blocks to a shared pointer's count and object.
template <class T>
class BlockPoolAllocator {
 public:
  using value_type = T;

  explicit BlockPoolAllocator(BlockPool* pool) noexcept : mPool(pool) {}
  template <class U>
  BlockPoolAllocator(const BlockPoolAllocator<U>& other) noexcept : mPool(other.Pool()) {}

  T* allocate(size_t n) {
    static_assert(alignof(T) <= BlockPool::kBlockAlign);
    return static_cast<T*>(mPool->Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { mPool->Deallocate(p, n * sizeof(T)); }

  BlockPool* Pool() const noexcept { return mPool; }
  template <class U>
  bool operator==(const BlockPoolAllocator<U>& other) const noexcept {
    return mPool == other.Pool();
  }

 private:
  BlockPool* mPool;
};

// Lets go of a pool (BlockPool::Release), for an owner that holds it in a
// unique pointer.
struct BlockPoolRelease {
  void operator()(BlockPool* pool) const noexcept { pool->Release(); }
};
using BlockPoolHandle = std::unique_ptr<BlockPool, BlockPoolRelease>;

// A T made in `pool`'s memory; without a pool, on the heap.
template <class T, class... A>
std::shared_ptr<T> MakeInPool(BlockPool* pool, A&&... args) {
  if (pool == nullptr) return std::make_shared<T>(std::forward<A>(args)...);
  return std::allocate_shared<T>(BlockPoolAllocator<T>(pool), std::forward<A>(args)...);
}

}  // namespace CommonLang
