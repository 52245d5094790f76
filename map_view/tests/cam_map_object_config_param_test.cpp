// Map object settings: the bounds polygon through the cells a given
// offset in from the map's corners (staggering applied, a negative offset
// read as 0), the derived values scaled by the zoom factor (all but the
// maximum drag speed), the constructor's parameter order and the default
// record.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "map_data/map_basic_data.h"
#include "map_view/map_object_config_param.h"

namespace {

using Point = MapObjectConfigParam::Point;

// A 10 × 8 staggered grid whose tiles are 3.5 × 1.75 view units.
std::shared_ptr<MapBasicData> CamConfigGrid() {
  auto data = std::make_shared<MapBasicData>();
  data->mapValue = {10, 8, 1000, 500, true};
  data->InitView();
  return data;
}

TEST(CamMapObjectConfigParamTest, CornersLieTheOffsetInFromTheMapCorners) {
  const auto grid = CamConfigGrid();
  struct Case {
    int32_t boundOffset;
    std::array<std::array<int32_t, 2>, 4> cells;
  };
  const Case cases[] = {
      {1, {{{1, 1}, {8, 1}, {8, 6}, {1, 6}}}},  {0, {{{0, 0}, {9, 0}, {9, 7}, {0, 7}}}},
      {-1, {{{0, 0}, {9, 0}, {9, 7}, {0, 7}}}}, {-5, {{{0, 0}, {9, 0}, {9, 7}, {0, 7}}}},
      {2, {{{2, 2}, {7, 2}, {7, 5}, {2, 5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.boundOffset));
    MapObjectConfigParam param;
    param.SetZoomFactor(2, c.boundOffset, *grid);
    EXPECT_EQ(param.ZoomFactor(), 2);
    for (size_t i = 0; i < 4; ++i) {
      const auto [col, row] = c.cells[i];
      EXPECT_EQ(param.vixPos[i], Point(grid->PosX(col, row), grid->PosY(col, row))) << i;
    }
  }
  // Cell (1, 1) sits on an odd column: half a tile left and down.
  MapObjectConfigParam param;
  param.SetZoomFactor(1, 1, *grid);
  EXPECT_EQ(param.vixPos[0], Point(-0.875f, -2.1875f));
  EXPECT_EQ(param.vixPos[2], Point(3.5f, -12.25f));
}

TEST(CamMapObjectConfigParamTest, DerivedValuesScaleWithTheZoomFactorButTheDragSpeed) {
  // Constructor order: suface, up item, sorting obj, tree, base unit,
  // element, camera max, min, normal, move line, border line, drag min
  // distance, drag max speed.
  MapObjectConfigParam param(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
  struct Case {
    const char* name;
    float (*value)(const MapObjectConfigParam&);
    float base;
    bool scaled;
  };
  const Case cases[] = {
      {"ScaleSuface", [](const MapObjectConfigParam& p) { return p.ScaleSuface().x; }, 1, true},
      {"ScaleUpItem", [](const MapObjectConfigParam& p) { return p.ScaleUpItem().x; }, 2, true},
      {"ScaleSortingObj", [](const MapObjectConfigParam& p) { return p.ScaleSortingObj().x; }, 3,
       true},
      {"ScaleTree", [](const MapObjectConfigParam& p) { return p.ScaleTree().x; }, 4, true},
      {"ScaleBaseUnit", [](const MapObjectConfigParam& p) { return p.ScaleBaseUnit(); }, 5, true},
      {"ScaleElement", [](const MapObjectConfigParam& p) { return p.ScaleElement(); }, 6, true},
      {"CameraScaleMax", [](const MapObjectConfigParam& p) { return p.CameraScaleMax(); }, 7, true},
      {"CameraScaleMin", [](const MapObjectConfigParam& p) { return p.CameraScaleMin(); }, 8, true},
      {"CameraScaleNormal", [](const MapObjectConfigParam& p) { return p.CameraScaleNormal(); }, 9,
       true},
      {"ScaleMoveLine", [](const MapObjectConfigParam& p) { return p.ScaleMoveLine().x; }, 10,
       true},
      {"WidthAreaBorderLine", [](const MapObjectConfigParam& p) { return p.WidthAreaBorderLine(); },
       11, true},
      {"LimitDragMinDis", [](const MapObjectConfigParam& p) { return p.LimitDragMinDis(); }, 12,
       true},
      {"LimitDragMaxSpeed", [](const MapObjectConfigParam& p) { return p.LimitDragMaxSpeed(); }, 13,
       false},
  };
  // Made by the constructor: zoom 1, so every value is its base.
  EXPECT_EQ(param.ZoomFactor(), 1);
  for (const Case& c : cases) EXPECT_EQ(c.value(param), c.base) << c.name;
  for (const Point& corner : param.vixPos) EXPECT_EQ(corner, Point(0, 0));

  param.SetZoomFactor(2.5f, 0, *CamConfigGrid());
  for (const Case& c : cases)
    EXPECT_EQ(c.value(param), c.scaled ? c.base * 2.5f : c.base) << c.name;
  EXPECT_EQ(param.ScaleSuface().y, 2.5f);
  EXPECT_EQ(param.ScaleSuface().z, 1);
  EXPECT_EQ(param.ScaleMoveLine().z, 1);
}

TEST(CamMapObjectConfigParamTest, TheDefaultRecordHasNoCameraScalesAndIsCopied) {
  MapObjectConfigParam copy = MapObjectConfigParam::DefaultParam();
  const float bases[] = {copy.zoomFactor,      copy.scaleSuface,       copy.scaleUpItem,
                         copy.scaleTree,       copy.scaleSortingObj,   copy.scaleBaseUnit,
                         copy.scaleMapElement, copy.scaleMoveLine,     copy.widthBorderLine,
                         copy.limitDragMinDis, copy.limitDragMaxSpeed, copy.cameraScaleMax,
                         copy.cameraScaleMin,  copy.cameraScaleNormal};
  const float expected[] = {1,     0.356f, 0.24f,  0.16f, 0.24f, 0.042f, 0.12f,
                            0.03f, 0.1f,   0.024f, 0.07f, 0,     0,      0};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(bases[i], expected[i]) << i;

  // A copy and its polygon are the copy's own.
  copy.SetZoomFactor(3, 0, *CamConfigGrid());
  copy.scaleTree = 9;
  const MapObjectConfigParam again = MapObjectConfigParam::DefaultParam();
  EXPECT_EQ(again.zoomFactor, 1);
  EXPECT_EQ(again.scaleTree, 0.16f);
  EXPECT_EQ(again.vixPos[1], Point(0, 0));
  MapObjectConfigParam second = copy;
  second.vixPos[1] = Point(5, 5);
  EXPECT_NE(copy.vixPos[1], Point(5, 5));
  // A default-made record is the default one.
  const MapObjectConfigParam made;
  EXPECT_EQ(made.scaleSuface, again.scaleSuface);
  EXPECT_EQ(made.limitDragMaxSpeed, again.limitDragMaxSpeed);
}

}  // namespace
