#pragma once

// Plain values that place a scene object relative to its parent: a 3D
// vector and a rotation quaternion; and the 2D vectors (float and integer)
// of screens and maps. No arithmetic; the engine only stores and copies
// them.

#include <cstdint>

namespace Platform::Engine {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector2 {
  float x = 0;
  float y = 0;

  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector2Int {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

// Defaults to the identity rotation (0, 0, 0, 1).
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

// An RGBA colour, each channel 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Platform::Engine
