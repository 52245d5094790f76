#pragma once

// A four-component float vector: material vector properties, text margins.
// A plain value, like those of placement.h.

namespace Platform::Engine {

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  friend bool operator==(const Vector4&, const Vector4&) = default;
};

}  // namespace Platform::Engine
