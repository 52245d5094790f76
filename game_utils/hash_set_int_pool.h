#pragma once

// HashSetIntPool: the process-wide pool of scratch int sets. Get lends the
// oldest idle set or a new empty one; Put empties a set and keeps it.
// The sets are for membership: their iteration order is not fixed.
//
// Threading: any thread.

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "game_utils/scratch_pool_internal.h"

using HashSetInt = std::shared_ptr<std::unordered_set<int32_t>>;

class HashSetIntPool final : public GameUtils::ScratchPool<std::unordered_set<int32_t>> {
 public:
  // Returns the one pool, made on the first call.
  static HashSetIntPool& Instance();

 private:
  HashSetIntPool() = default;
};
