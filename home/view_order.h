#pragma once

// ViewOrder: a decorative figure stands on the cell the worker component
// gave it; the order only keeps the base wait. It carries no kind tag.
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>

#include "home/base_worker_order.h"

class ViewOrder : public BaseWorkerOrder {
 public:
  // The config id is not used.
  ViewOrder(PlayerHome* playerHome, int32_t /*configId*/) noexcept : BaseWorkerOrder(playerHome) {}

  std::string_view OrderTypeName() const override { return "ViewOrder"; }
  void FisherDisplay() {}
  void OnDoActionOver(int64_t /*currentTime*/) {}
};
