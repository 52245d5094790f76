#pragma once

#include <cstdint>

namespace Resource {

// Where the client's assets come from: the development folder (Editor)
// or installed asset bundles (AssetsBundle).
enum class ResourceType : int32_t {
  Editor = 0,
  AssetsBundle = 1,
};

}  // namespace Resource
