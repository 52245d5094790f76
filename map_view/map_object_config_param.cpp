/*
 * Keeps display parameters as unscaled base numbers and works out the four corner points of the
 * camera bounds from a map's size. SetZoomFactor ties a record to one map: it stores the factor
 * that the accessors multiply by and rebuilds the polygon, which the factor itself does not scale.
 */
#include "map_view/map_object_config_param.h"

#include <algorithm>

#include "map_data/map_basic_data.h"

MapObjectConfigParam::MapObjectConfigParam(float scaleSuface, float scaleUpItem,
                                           float scaleSortingObj, float scaleTree,
                                           float scaleBaseUnit, float scaleMapElement,
                                           float cameraScaleMax, float cameraScaleMin,
                                           float cameraScaleNormal, float scaleMoveLine,
                                           float widthBorderLine, float limitDragMinDis,
                                           float limitDragMaxSpeed)
    : scaleSuface(scaleSuface),
      scaleUpItem(scaleUpItem),
      scaleTree(scaleTree),
      scaleSortingObj(scaleSortingObj),
      scaleBaseUnit(scaleBaseUnit),
      scaleMapElement(scaleMapElement),
      scaleMoveLine(scaleMoveLine),
      widthBorderLine(widthBorderLine),
      limitDragMinDis(limitDragMinDis),
      limitDragMaxSpeed(limitDragMaxSpeed),
      cameraScaleMax(cameraScaleMax),
      cameraScaleMin(cameraScaleMin),
      cameraScaleNormal(cameraScaleNormal) {}

MapObjectConfigParam MapObjectConfigParam::DefaultParam() {
  // Arguments follow the constructor's order, not the field order: the third value, 0.24, is for
  // sorting objects and the fourth, 0.16, for trees.
  static const MapObjectConfigParam defaultParam(0.356f, 0.24f, 0.24f, 0.16f, 0.042f, 0.12f, 0, 0,
                                                 0, 0.03f, 0.1f, 0.024f, 0.07f);
  return defaultParam;
}

void MapObjectConfigParam::SetZoomFactor(float zoomFactor, int32_t boundOffset,
                                         const MapBasicData& basicData) {
  // The parameter hides the field, so without this-> the line would assign the parameter to
  // itself.
  this->zoomFactor = zoomFactor;
  const int32_t b = std::max(boundOffset, 0);
  // Cells count from 0: with 20 columns and b = 2, the last column used is 17.
  const int32_t lastCol = basicData.MaxCols() - 1 - b;
  const int32_t lastRow = basicData.MaxRows() - 1 - b;
  const auto corner = [&basicData](int32_t col, int32_t row) {
    return Point(basicData.PosX(col, row), basicData.PosY(col, row));
  };
  vixPos = {corner(b, b), corner(lastCol, b), corner(lastCol, lastRow), corner(b, lastRow)};
}
