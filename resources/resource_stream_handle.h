#pragma once

// ResourceStreamHandle: the handle of an asynchronous byte load.
//
// Threading: main thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "resources/resource_handle_base.h"

class ResourceStreamHandle : public ResourceHandleBase {
 public:
  // Returns the bytes (none when nothing was found) and clears the field.
  std::optional<std::vector<uint8_t>> Bytes() { return std::exchange(bytes, std::nullopt); }
  // Drops the bytes, then interrupted and not done.
  void Clear() override;

  std::optional<std::vector<uint8_t>> bytes;
};
