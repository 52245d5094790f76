#pragma once

// NormalSceneData: the fixed grid of columns and rows on which formation
// battles place their units. It turns a column or a row into a scene
// coordinate and back, and measures grid distances. Coordinates are
// single-precision floats; the conversions into cells work on fixed-point
// integers in 1/10000, truncated toward zero (an infinite or NaN product
// converts as the zone's TruncToS32 does).
//
// Threading: Get and Put may be called from any thread (the pool is
// locked); a grid itself is read-only once initialised.

#include <cstdint>
#include <vector>

#include "base/lang/object.h"
#include "base/math/vector2.h"

namespace HalvoCommon {

class NormalSceneData : public CommonLang::Object {
 public:
  float GridW = 0.1f;
  float GridH = 0.05f;
  int32_t MaxCols = 21;
  int32_t MaxRows = 21;
  float centerX = 0.0f;
  float centerY = -10.2f;
  float startX = 0.0f;
  float startY = 0.0f;
  int32_t IntGridW = 0;
  int32_t IntGridH = 0;
  int32_t IntStartX = 0;
  int32_t IntStartY = 0;
  int32_t centerCol = 0;
  int32_t centerRow = 0;
  std::vector<float> allSceneGridColPos;  // MaxCols column x values
  std::vector<float> allSceneGridRowPos;  // MaxRows row y values
  float aspectRatio = 0.0f;
  CommonLang::Ref<CommonLang::Vector::Vector2> centerPos = CommonLang::New<CommonLang::Vector::Vector2>();

  // A pooled grid, or a new one with the defaults, initialised.
  static CommonLang::Ref<NormalSceneData> Get();
  // Returns a grid to the pool as it is; null is ignored.
  static void Put(const CommonLang::Ref<NormalSceneData>& sceneData);

  // Derives every computed field from the cell size, the counts and the
  // centre.
  void InitSceneData();

  const CommonLang::Ref<CommonLang::Vector::Vector2>& CenterPos() const noexcept { return centerPos; }

  // The x of column `col`, or -1 out of range; the row is ignored.
  float PosX(int32_t col) const;
  float PosX(int32_t col, int32_t row) const;
  // The y of row `row`, or -1 out of range; the column is ignored.
  float PosY(int32_t row) const;
  float PosY(int32_t col, int32_t row) const;

  // The cell of a coordinate (signed division, toward zero). Row counts
  // toward larger y: Row(PosY(i)) is -i.
  int32_t Col(float posX) const;
  int32_t Row(float posY) const;

  // The first column (row) stored at exactly `pos`, or -1.
  int32_t IndexOfCol(float pos) const;
  int32_t IndexOfRow(float pos) const;

  // Column difference plus half the row difference (toward zero), both
  // taken absolute.
  int32_t GetMapDis(float x1, float y1, float x2, float y2) const;
};

}  // namespace HalvoCommon
