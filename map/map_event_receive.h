#pragma once

// MapEventReceive: hands each map event it receives to one callback.

#include <functional>
#include <memory>

#include "map/base_map_event.h"

class MapEventReceive {
 public:
  using Callback = std::function<void(const std::shared_ptr<BaseMapEvent>&)>;

  explicit MapEventReceive(Callback callback) : invokeMapEvent(std::move(callback)) {}

  void ReceiveMapEvent(const std::shared_ptr<BaseMapEvent>& event) const {
    if (invokeMapEvent) invokeMapEvent(event);
  }

 private:
  Callback invokeMapEvent;
};
