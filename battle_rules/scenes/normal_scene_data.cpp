/*
 * Computes the formation grid once and then answers cell and coordinate questions from it.
 * InitSceneData turns the cell size, counts and centre into two coordinate tables and fixed-point
 * copies of the start and cell size. PosX and PosY read the tables, while Col, Row and GetMapDis
 * work on the integers, so both sets must come from the same initialisation.
 */
#include "battle_rules/scenes/normal_scene_data.h"

#include "base/lang/numeric.h"
#include "battle_rules/scenes/idle_queue.h"

namespace HalvoCommon {
namespace {

// A coordinate in 1/10000, the product formed in single precision.
int32_t Fixed(float value) {
  // Rounding to float matters: -10.2f gives exactly -102000 here, while a double product would
  // fall just short and truncate to -101999.
  const float scaled = value * 10000.0f;
  return CommonLang::TruncToS32(scaled);
}

int32_t WrapAbs(int32_t v) { return v < 0 ? CommonLang::WrapNeg(v) : v; }

float StoredAt(const std::vector<float>& values, int32_t index) {
  // The value alone does not prove a bad index: in the default grid column 0 also lies at x = -1.
  if (index < 0 || index >= static_cast<int32_t>(values.size())) return -1.0f;
  return values[static_cast<size_t>(index)];
}

int32_t IndexOf(const std::vector<float>& values, float pos) {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == pos) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

CommonLang::Ref<NormalSceneData> NormalSceneData::Get() {
  // A pooled grid is not initialised again here, so Get() does not undo changes made to its public
  // fields.
  if (auto grid = IdlePool<NormalSceneData>().Take()) return grid;
  auto grid = CommonLang::New<NormalSceneData>();
  grid->InitSceneData();
  return grid;
}

void NormalSceneData::Put(const CommonLang::Ref<NormalSceneData>& sceneData) {
  if (sceneData == nullptr) return;
  IdlePool<NormalSceneData>().Give(sceneData);
}

void NormalSceneData::InitSceneData() {
  aspectRatio = GridW / GridH;
  IntGridW = Fixed(GridW);
  IntGridH = Fixed(GridH);

  // Integer division: 21 columns give 10, so startX is 0 - 0.1 * 10 = -1 and column 10 sits on the
  // centre.
  const float halfCols = static_cast<float>(MaxCols / 2);
  startX = centerX - GridW * halfCols;
  IntStartX = Fixed(startX);
  allSceneGridColPos.assign(static_cast<size_t>(MaxCols < 0 ? 0 : MaxCols), 0.0f);
  for (int32_t i = 0; i < MaxCols; ++i)
    allSceneGridColPos[static_cast<size_t>(i)] = startX + GridW * static_cast<float>(i);

  // Rows run toward smaller y.
  const float halfRows = static_cast<float>(MaxRows / 2);
  startY = centerY + GridH * halfRows;
  IntStartY = Fixed(startY);
  allSceneGridRowPos.assign(static_cast<size_t>(MaxRows < 0 ? 0 : MaxRows), 0.0f);
  for (int32_t i = 0; i < MaxRows; ++i)
    allSceneGridRowPos[static_cast<size_t>(i)] = startY - GridH * static_cast<float>(i);

  // These must follow the IntStart and IntGrid fields, which Col and Row read. The defaults give
  // column 10 and row -10.
  centerCol = Col(centerX);
  centerRow = Row(centerY);
  centerPos = CommonLang::New<CommonLang::Vector::Vector2>(centerX, centerY);
}

float NormalSceneData::PosX(int32_t col) const { return StoredAt(allSceneGridColPos, col); }
float NormalSceneData::PosX(int32_t col, int32_t) const { return PosX(col); }
float NormalSceneData::PosY(int32_t row) const { return StoredAt(allSceneGridRowPos, row); }
float NormalSceneData::PosY(int32_t, int32_t row) const { return PosY(row); }

int32_t NormalSceneData::Col(float posX) const {
  // Truncation makes cell 0 reach both ways from the start: with the defaults, x = -1.05 and x =
  // -0.95 both give 0.
  return CommonLang::DivNoTrap(CommonLang::WrapSub(Fixed(posX), IntStartX), IntGridW);
}

// Counts toward larger y although the stored rows run toward smaller y, so
// Row(PosY(i)) is -i; kept for result parity.
int32_t NormalSceneData::Row(float posY) const {
  return CommonLang::DivNoTrap(CommonLang::WrapSub(Fixed(posY), IntStartY), IntGridH);
}

int32_t NormalSceneData::IndexOfCol(float pos) const { return IndexOf(allSceneGridColPos, pos); }
int32_t NormalSceneData::IndexOfRow(float pos) const { return IndexOf(allSceneGridRowPos, pos); }

int32_t NormalSceneData::GetMapDis(float x1, float y1, float x2, float y2) const {
  const int32_t cols = WrapAbs(CommonLang::WrapSub(Col(x2), Col(x1)));
  // The halving comes before the absolute value: a row difference of -5 gives -2, then 2, so with
  // 3 columns the distance is 5.
  const int32_t halfRows = WrapAbs(CommonLang::DivNoTrap(CommonLang::WrapSub(Row(y2), Row(y1)), 2));
  return CommonLang::WrapAdd(cols, halfRows);
}

}  // namespace HalvoCommon
