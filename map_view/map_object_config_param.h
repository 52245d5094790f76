#pragma once

// MapObjectConfigParam: the display parameters a map object carries: base
// scales of its sprite kinds, the camera scale limits, line widths, drag
// limits, the map's zoom factor and the corners of the polygon the camera
// is kept inside. Every base value is read through its derived accessor,
// which multiplies it by the zoom factor, so one map can be drawn at
// another size by changing the zoom factor alone; only the maximum drag
// speed is used as it stands.
//
// The camera scale names follow the zoom, not the number: CameraScaleMax
// is the smallest camera size (most zoomed in), CameraScaleMin the largest.
//
// A value record: copies (the bounds polygon included) are independent.
// A default-made record equals DefaultParam(), whose camera scales are 0;
// a map object sets its own before it uses them.
//
// Threading: a plain value; no shared state but the default record, which
// is made once and only read.

#include <array>
#include <cstdint>

#include "base/math/geometry.h"
#include "platform/engine/placement.h"

class MapBasicData;

class MapObjectConfigParam {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Point = CommonLang::Geometry::Vector2;

  // Fields in their declared order.
  float zoomFactor = 1;
  float scaleSuface = 0.356f;
  float scaleUpItem = 0.24f;
  float scaleTree = 0.16f;
  float scaleSortingObj = 0.24f;
  float scaleBaseUnit = 0.042f;
  float scaleMapElement = 0.12f;
  float scaleMoveLine = 0.03f;
  float widthBorderLine = 0.1f;
  // Corners of the camera bounds polygon, in map view positions.
  std::array<Point, 4> vixPos{};
  float limitDragMinDis = 0.024f;
  float limitDragMaxSpeed = 0.07f;
  float cameraScaleMax = 0;
  float cameraScaleMin = 0;
  float cameraScaleNormal = 0;

  MapObjectConfigParam() = default;
  // Note the order: sorting objects before trees, and the camera scales
  // before the line and drag values. The zoom factor starts at 1 and the
  // polygon at four zero points.
  MapObjectConfigParam(float scaleSuface, float scaleUpItem, float scaleSortingObj, float scaleTree,
                       float scaleBaseUnit, float scaleMapElement, float cameraScaleMax,
                       float cameraScaleMin, float cameraScaleNormal, float scaleMoveLine,
                       float widthBorderLine, float limitDragMinDis, float limitDragMaxSpeed);

  // Returns a copy of the default record.
  static MapObjectConfigParam DefaultParam();

  // Stores `zoomFactor` and sets the polygon through the cells that lie
  // b = max(boundOffset, 0) cells in from the map's corners, in the order
  // (b, b), (C - 1 - b, b), (C - 1 - b, R - 1 - b), (b, R - 1 - b), each
  // placed by the basic data with its staggering.
  void SetZoomFactor(float zoomFactor, int32_t boundOffset, const MapBasicData& basicData);

  // ---- derived values, recomputed on each read ----
  // (s, s, 1) with s the base value × the zoom factor.
  Vector3 ScaleSuface() const noexcept { return Flat(scaleSuface); }
  Vector3 ScaleUpItem() const noexcept { return Flat(scaleUpItem); }
  Vector3 ScaleSortingObj() const noexcept { return Flat(scaleSortingObj); }
  Vector3 ScaleTree() const noexcept { return Flat(scaleTree); }
  Vector3 ScaleMoveLine() const noexcept { return Flat(scaleMoveLine); }
  float ScaleBaseUnit() const noexcept { return scaleBaseUnit * zoomFactor; }
  float ScaleElement() const noexcept { return scaleMapElement * zoomFactor; }
  float WidthAreaBorderLine() const noexcept { return widthBorderLine * zoomFactor; }
  float LimitDragMinDis() const noexcept { return limitDragMinDis * zoomFactor; }
  float LimitDragMaxSpeed() const noexcept { return limitDragMaxSpeed; }
  float CameraScaleMax() const noexcept { return cameraScaleMax * zoomFactor; }
  float CameraScaleMin() const noexcept { return cameraScaleMin * zoomFactor; }
  float CameraScaleNormal() const noexcept { return cameraScaleNormal * zoomFactor; }
  float ZoomFactor() const noexcept { return zoomFactor; }

 private:
  Vector3 Flat(float base) const noexcept {
    const float s = base * zoomFactor;
    return {s, s, 1};
  }
};
