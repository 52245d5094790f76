#pragma once

// StringBuilderPool: the process-wide pool of text builders. Get lends the
// oldest idle builder or a new empty one; Put clears a builder (its
// capacity kept) and keeps it.
//
// Threading: any thread.

#include <memory>
#include <string>

#include "game_utils/scratch_pool_internal.h"

using StringBuilder = std::shared_ptr<std::string>;

class StringBuilderPool final : public GameUtils::ScratchPool<std::string> {
 public:
  // Returns the one pool, made on the first call.
  static StringBuilderPool& Instance();

 private:
  StringBuilderPool() = default;
};
