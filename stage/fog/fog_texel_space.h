#pragma once

// The texel geometry the stage map's fog and cloud textures share, and the
// view state their layers read from other threads.
//
// FogTexelMap: the stage map laid linearly onto the 1024 x 1024 texels.
// The map's bounds are the box around the positions of its four corner
// cells (taken without the staggered shift); its least x falls on column
// 0 and its greatest on column 1023, its least y on row 0 and its greatest
// on row 1023 (rows count up, as the engine counts texture rows). UVs are
// the same fractions, 0 to 1. A position outside the map gives a column or
// row outside 0..1023; the texel-index conversions clamp, so a cell always
// names a texel of the texture. A map of one cell (or none) maps
// everything onto texel (0, 0).
//
// FogViewShared: what the layers read of their renderer while it may be
// gone or writing: the background flag and the view and smoothing
// rectangles, copied as one snapshot under the lock. Layers hold it shared,
// so a pass on the render thread never reads a freed renderer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/engine/render/vector4.h"

class MapBasicData;

struct FogTexelRect {
  int32_t sx = 0, sy = 0, ex = 0, ey = 0;
  bool Contains(int32_t col, int32_t row) const noexcept { return sx <= col && col <= ex && sy <= row && row <= ey; }
  friend bool operator==(const FogTexelRect&, const FogTexelRect&) = default;
};

struct FogTexel {
  int32_t col = 0, row = 0;
  friend bool operator==(const FogTexel&, const FogTexel&) = default;
};

class FogTexelMap {
 public:
  static constexpr int32_t kSize = 1024;
  static constexpr int32_t kLast = kSize - 1;

  FogTexelMap() = default;
  // Null leaves the map unset.
  explicit FogTexelMap(std::shared_ptr<const MapBasicData> data);

  bool IsSet() const noexcept { return mData != nullptr; }
  const std::shared_ptr<const MapBasicData>& Data() const noexcept { return mData; }
  float U(float mapX) const noexcept { return mSpanX > 0 ? (mapX - mMinX) / mSpanX : 0.0f; }
  float V(float mapY) const noexcept { return mSpanY > 0 ? (mapY - mMinY) / mSpanY : 0.0f; }
  // Unclamped texel of a map position.
  FogTexel ToTexel(float mapX, float mapY) const noexcept;
  // The texel of a cell (its position without the staggered shift).
  FogTexel GridToTexel(int32_t col, int32_t row) const noexcept;
  // Texel index of the cell of map index `mapGrid`, clamped into the
  // texture; -1 while no map is set or for a negative index.
  int32_t GridIndexToTexelIndex(int32_t mapGrid) const noexcept;
  // Map position of the cell of map index `mapGrid` (no staggered shift).
  float GridX(int32_t mapGrid) const noexcept;
  float GridY(int32_t mapGrid) const noexcept;

 private:
  std::shared_ptr<const MapBasicData> mData;
  float mMinX = 0, mMinY = 0, mSpanX = 0, mSpanY = 0;
};

class FogViewShared {
 public:
  using Vector4 = Platform::Engine::Vector4;

  std::atomic<bool> inBackGround{true};

  FogTexelMap TexelMap() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mTexelMap;
  }
  void SetTexelMap(const FogTexelMap& map) {
    std::lock_guard<std::mutex> guard(mLock);
    mTexelMap = map;
  }
  // The view rectangle (unclamped), the smoothing rectangle and viewPos of
  // the last valid view area, as one snapshot.
  struct View {
    bool valid = false;
    FogTexelRect view;
    FogTexelRect smooth;
    Vector4 viewPos;
  };
  View Snapshot() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mView;
  }
  void SetView(const View& view) {
    std::lock_guard<std::mutex> guard(mLock);
    mView = view;
  }
  void SetSmooth(const FogTexelRect& smooth) {
    std::lock_guard<std::mutex> guard(mLock);
    mView.smooth = smooth;
  }
  // The view rectangle clamped into the texture.
  FogTexelRect ValidViewRect() const;

 private:
  mutable std::mutex mLock;
  FogTexelMap mTexelMap;
  View mView;
};
