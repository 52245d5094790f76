#pragma once

// ScratchPool<C>: the shape of the process-wide scratch-container pools.
// Get lends the oldest idle container or a new empty one; Put ignores a
// null container and one already idle, empties the rest (capacity kept)
// and queues them.

#include <memory>
#include <optional>
#include <utility>

#include "game_utils/a_object_pool.h"

namespace GameUtils {

template <class C>
class ScratchPool : public AObjectPool<std::shared_ptr<C>> {
 public:
  std::shared_ptr<C> Get() override {
    if (std::optional<std::shared_ptr<C>> item = this->pool.TryTake()) return std::move(*item);
    return std::make_shared<C>();
  }

  void Put(std::shared_ptr<C> item) override {
    if (item == nullptr || !this->pool.Reserve(item)) return;
    if constexpr (requires { item->Clear(); })
      item->Clear();
    else
      item->clear();
    this->pool.Commit(std::move(item));
  }

 protected:
  ScratchPool() = default;
};

}  // namespace GameUtils
