#pragma once

// ComponentStorage: the memory of one runtime's components. Components of
// one size come from chunks of their own, in the order they are made: the
// last freed block first, else the next one never used. So the components
// a frame walks lie together, a few to a page, instead of wherever the heap
// had room between their objects, transforms and scripts; each block
// starts on a cache line, so a component's fields fall on the same lines
// in every one of them.
//
// MakeComponent makes a component in it (the count and the object share
// one block, freed when the last count, weak ones included, goes). The
// runtime lets go with Release; the storage itself goes once that has
// happened and its last block is freed, so a component that outlives its
// runtime keeps its memory.
//
// Threading: the last reference to a component may end on any thread, so
// Allocate and Deallocate lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Engine {

class ComponentStorage {
 public:
  // Blocks are aligned to this, and their sizes rounded up to it.
  static constexpr size_t kBlockAlign = 64;
  static constexpr size_t kFirstChunkBytes = size_t{16} << 10;
  static constexpr size_t kLargestChunkBytes = size_t{1} << 20;

  // A new storage; it lives until Release and the last Deallocate.
  static ComponentStorage* Create() { return new ComponentStorage(); }

  ComponentStorage(const ComponentStorage&) = delete;
  ComponentStorage& operator=(const ComponentStorage&) = delete;

  // The owner is done with it: no Allocate after this.
  void Release() noexcept;

  // A block of at least `bytes`, aligned to kBlockAlign.
  void* Allocate(size_t bytes);
  // `bytes` as given to the Allocate that returned `block`.
  void Deallocate(void* block, size_t bytes) noexcept;

  // Blocks handed out and not freed; bytes of chunks taken from the heap.
  int64_t LiveBlocks() const;
  size_t ChunkBytes() const;

 private:
  ComponentStorage() = default;
  ~ComponentStorage();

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

  SizeClass& ClassOf(size_t size);
  void Grow(SizeClass& c);

  mutable std::mutex mLock;
  std::vector<SizeClass> mClasses;
  std::vector<std::pair<void*, size_t>> mChunks;
  int64_t mLive = 0;
  size_t mChunkBytes = 0;
  bool mReleased = false;
};

// Hands a storage's blocks to a shared pointer's count and object.
template <class T>
class ComponentAllocator {
 public:
  using value_type = T;

  explicit ComponentAllocator(ComponentStorage* storage) noexcept : mStorage(storage) {}
  template <class U>
  ComponentAllocator(const ComponentAllocator<U>& other) noexcept : mStorage(other.Storage()) {}

  T* allocate(size_t n) {
    static_assert(alignof(T) <= ComponentStorage::kBlockAlign);
    return static_cast<T*>(mStorage->Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { mStorage->Deallocate(p, n * sizeof(T)); }

  ComponentStorage* Storage() const noexcept { return mStorage; }
  template <class U>
  bool operator==(const ComponentAllocator<U>& other) const noexcept {
    return mStorage == other.Storage();
  }

 private:
  ComponentStorage* mStorage;
};

// Lets go of a storage (ComponentStorage::Release).
struct ComponentStorageRelease {
  void operator()(ComponentStorage* storage) const noexcept { storage->Release(); }
};
using ComponentStorageHandle = std::unique_ptr<ComponentStorage, ComponentStorageRelease>;

// A T made in `storage`; without one, on the heap.
template <class T>
std::shared_ptr<T> MakeComponent(ComponentStorage* storage) {
  if (storage == nullptr) return std::make_shared<T>();
  return std::allocate_shared<T>(ComponentAllocator<T>(storage));
}

}  // namespace Platform::Engine
