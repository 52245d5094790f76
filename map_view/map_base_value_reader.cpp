/*
 * Turns integer records of the constant table into the floats and lists the map views work with.
 * ReadScales fills part of a parameter object the caller owns, and ZoomLayers rebuilds two lists
 * that always end up equally long.
 */
#include "map_view/map_base_value_reader.h"

#include <algorithm>

#include "config/config_records.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "map_view/map_object_config_param.h"

namespace {

// The cast comes before the division to keep the fraction: 12500 gives 1.25, where integer
// division would give 1.
float MbvTenThousandths(int32_t value) {
  return static_cast<float>(value) / 10000.0f;
}

}  // namespace

void MapBaseValueReader::ReadScales(const MapBaseDataStruct* base, MapObjectConfigParam& param) {
  if (base == nullptr) return;
  param.scaleSuface = MbvTenThousandths(base->ScaleSuface);
  param.scaleUpItem = MbvTenThousandths(base->ScaleUpItem);
  param.scaleSortingObj = MbvTenThousandths(base->ScaleSortingObj);
  param.scaleTree = MbvTenThousandths(base->ScaleTree);
  param.scaleBaseUnit = MbvTenThousandths(base->ScaleBaseUnit);
  param.scaleMapElement = MbvTenThousandths(base->ScaleMapElement);
  param.cameraScaleMax = MbvTenThousandths(base->CameraScaleMax);
  param.cameraScaleMin = MbvTenThousandths(base->CameraScaleMin);
  param.cameraScaleNormal = MbvTenThousandths(base->CameraScaleNormal);
}

void MapBaseValueReader::ZoomLayers(const ConstantConfig* constant, float zoomFactor,
                                    std::vector<std::array<float, 2>>& zoomRanges,
                                    std::vector<int32_t>& viewSizes) {
  zoomRanges.clear();
  // A missing table or list counts as zero ranges, so the loop never dereferences a null
  // `constant`.
  const int32_t ranges = constant != nullptr && constant->InfiniteScaleLayer != nullptr
                             ? constant->InfiniteScaleLayer->Count()
                             : 0;
  for (int32_t i = 0; i < ranges; ++i) {
    const auto [low, high] = ConstantReaders::ViewLayerZoomRange(*constant, i, zoomFactor);
    zoomRanges.push_back({low, high});
  }
  viewSizes.assign(zoomRanges.size(), 0);
  // The smaller count keeps the copy inside both arrays: two layers get 64, 96; six get 64, 96,
  // 96, 128, 0, 0.
  const size_t sized = std::min(viewSizes.size(), kViewSizes.size());
  std::copy_n(kViewSizes.begin(), sized, viewSizes.begin());
}
