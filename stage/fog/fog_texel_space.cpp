/*
 * Turns map positions and cells into texels by normalising them within the box of the map's corner
 * cells, and clamps the shared view rectangle to the texture. Bounds and cells are both taken
 * without the stagger, so the outermost corner cells land on the texture's edges.
 */
#include "stage/fog/fog_texel_space.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "map_data/map_basic_data.h"

namespace {

constexpr bool kNoStagger = true;

// Rounds down rather than towards zero, so a position just before the map's start stays outside:
// -0.0005 gives -1, not 0. A fraction of 0.5 gives 511.
int32_t TexelOf(float fraction) { return static_cast<int32_t>(std::floor(fraction * FogTexelMap::kLast)); }

}  // namespace

FogTexelMap::FogTexelMap(std::shared_ptr<const MapBasicData> data) : mData(std::move(data)) {
  // The spans stay 0, which makes U and V return 0 instead of dividing.
  if (mData == nullptr) return;
  const int32_t lastCol = std::max(mData->MaxCols() - 1, 0);
  const int32_t lastRow = std::max(mData->MaxRows() - 1, 0);
  float minX = mData->PosX(0, 0, kNoStagger), maxX = minX;
  float minY = mData->PosY(0, 0, kNoStagger), maxY = minY;
  // Searching all four corners avoids assuming that columns or rows run along x or y, or in rising
  // order.
  for (const auto& [col, row] : {std::pair{lastCol, 0}, std::pair{0, lastRow}, std::pair{lastCol, lastRow}}) {
    minX = std::min(minX, mData->PosX(col, row, kNoStagger));
    maxX = std::max(maxX, mData->PosX(col, row, kNoStagger));
    minY = std::min(minY, mData->PosY(col, row, kNoStagger));
    maxY = std::max(maxY, mData->PosY(col, row, kNoStagger));
  }
  mMinX = minX;
  mMinY = minY;
  mSpanX = maxX - minX;
  mSpanY = maxY - minY;
}

FogTexel FogTexelMap::ToTexel(float mapX, float mapY) const noexcept { return {TexelOf(U(mapX)), TexelOf(V(mapY))}; }

FogTexel FogTexelMap::GridToTexel(int32_t col, int32_t row) const noexcept {
  if (mData == nullptr) return {};
  return ToTexel(mData->PosX(col, row, kNoStagger), mData->PosY(col, row, kNoStagger));
}

float FogTexelMap::GridX(int32_t mapGrid) const noexcept {
  return mData != nullptr ? mData->PosX(mapGrid, kNoStagger) : 0.0f;
}

float FogTexelMap::GridY(int32_t mapGrid) const noexcept {
  return mData != nullptr ? mData->PosY(mapGrid, kNoStagger) : 0.0f;
}

int32_t FogTexelMap::GridIndexToTexelIndex(int32_t mapGrid) const noexcept {
  if (mData == nullptr || mapGrid < 0) return -1;
  const FogTexel texel = ToTexel(GridX(mapGrid), GridY(mapGrid));
  // Row-major index: column 2, row 3 gives 2 + 3 * 1024 = 3074.
  return std::clamp(texel.col, 0, kLast) + std::clamp(texel.row, 0, kLast) * kSize;
}

// A view wholly outside the texture comes back empty, with its start beyond its end: columns 1100
// to 1200 become 1100 to 1023, and Contains is then false for every texel. The snapshot's valid
// flag is not looked at.
FogTexelRect FogViewShared::ValidViewRect() const {
  const FogTexelRect view = Snapshot().view;
  return {std::max(view.sx, 0), std::max(view.sy, 0), std::min(view.ex, FogTexelMap::kLast),
          std::min(view.ey, FogTexelMap::kLast)};
}
