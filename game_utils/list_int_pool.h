#pragma once

// ListIntPool: the process-wide pool of scratch int lists. Get lends the
// oldest idle list or a new empty one; Put empties a list (its capacity
// kept) and keeps it.
//
// Threading: any thread.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "game_utils/scratch_pool_internal.h"

using ListInt = CommonLang::Ref<CommonLang::List<int32_t>>;

class ListIntPool final : public GameUtils::ScratchPool<CommonLang::List<int32_t>> {
 public:
  // Returns the one pool, made on the first call.
  static ListIntPool& Instance();

 private:
  ListIntPool() = default;
};
