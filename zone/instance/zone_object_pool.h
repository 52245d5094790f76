#pragma once

// ZoneObjectPool: the memory of one zone's units and spells, a block pool
// of its own. A zone's objects of one kind so lie together, in few pages
// (in a zone of thousands of units each step of the tick's walk was a TLB
// miss on top of the cache miss). An object that outlives its zone keeps
// its memory (see BlockPool).

#include <utility>

#include "base/lang/object.h"
#include "base/pools/block_pool.h"

namespace CommonAI::Zone::Instance {

using ZoneObjectPool = CommonLang::BlockPool;

// A T made in `pool`'s memory; without a pool, on the heap as New makes it.
template <class T, class... A>
CommonLang::Ref<T> NewPooled(ZoneObjectPool* pool, A&&... args) {
  return CommonLang::MakeInPool<T>(pool, std::forward<A>(args)...);
}

}  // namespace CommonAI::Zone::Instance
