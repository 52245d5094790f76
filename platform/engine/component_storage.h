#pragma once

// ComponentStorage: the memory of one runtime's components, a block pool of
// its own. So the components a frame walks lie together, a few to a page,
// in the order they were made, instead of wherever the heap had room
// between their objects, transforms and scripts. A component that outlives
// its runtime keeps its memory (see BlockPool).

#include <memory>

#include "base/pools/block_pool.h"

namespace Platform::Engine {

using ComponentStorage = CommonLang::BlockPool;
using ComponentStorageHandle = CommonLang::BlockPoolHandle;

// A T made in `storage`; without one, on the heap.
template <class T>
std::shared_ptr<T> MakeComponent(ComponentStorage* storage) {
  return CommonLang::MakeInPool<T>(storage);
}

}  // namespace Platform::Engine
