/*
 * Answers the path finder's questions about terrain by combining a shared matrix with a lookup
 * from cell value to brush. The constructor checks the matrix and indexes the brushes; after that,
 * cell reads and writes go through Cell. Counts and cell sizes come from the zone data but bounds
 * come from the matrix, so replacing one does not update the other.
 */
#include "zone/space/zone_manhattan_map.h"

#include <string>
#include <utility>

#include "base/lang/exceptions.h"

namespace CommonAI::Zone::Helper {

using CommonLang::New;

namespace {

std::string CellText(int32_t bx, int32_t by) {
  return "(" + std::to_string(bx) + ", " + std::to_string(by) + ")";
}

}  // namespace

ZoneManhattanMap::ZoneManhattanMap(Ref<ZoneInfo> info, const Ref<TerrainDefinitionMap>& define) {
  if (info == nullptr) throw CommonLang::ArgumentNullException("info");
  const Ref<Matrix>& matrix = info->mTerrainMatrix;
  if (matrix == nullptr || matrix->GetLength(0) != info->mXCount || matrix->GetLength(1) != info->mYCount)
    throw CommonLang::ArgumentException(
        "Terrain matrix does not hold " + std::to_string(info->mXCount) + " x " + std::to_string(info->mYCount) +
            " cells",
        "info");
  // The totals are read before info is moved from below; they are fixed here, and SetData does not
  // refresh them.
  TotalW = static_cast<float>(info->TotalWidth());
  TotalH = static_cast<float>(info->TotalHeight());
  mTerrain = matrix;
  mData = std::move(info);
  const int32_t count = define == nullptr || define->Brushes == nullptr ? 0 : define->Brushes->Count();
  Brushes = New<BrushMap>(count);
  for (int32_t i = 0; i < count; ++i) {
    const Ref<MapBlockBrush>& brush = (*define->Brushes)[i];
    if (brush != nullptr) Brushes->Put(brush->Value, brush);  // a later brush of the same value wins
  }
}

int32_t ZoneManhattanMap::XCount() const {
  return mData == nullptr ? 0 : mData->mXCount;
}
int32_t ZoneManhattanMap::YCount() const {
  return mData == nullptr ? 0 : mData->mYCount;
}
float ZoneManhattanMap::CellW() const {
  return mData == nullptr ? 0.0f : static_cast<float>(mData->mGridCellW);
}
float ZoneManhattanMap::CellH() const {
  return mData == nullptr ? 0.0f : static_cast<float>(mData->mGridCellH);
}

// Returns a reference into the matrix, so SetValue compares and writes through one checked lookup.
// A 4 x 3 matrix accepts bx 0 to 3 and by 0 to 2.
int32_t& ZoneManhattanMap::Cell(int32_t bx, int32_t by) const {
  if (mTerrain == nullptr) throw CommonLang::InvalidOperationException("Terrain map has no matrix");
  if (bx < 0 || by < 0 || bx >= mTerrain->GetLength(0) || by >= mTerrain->GetLength(1))
    throw CommonLang::ArgumentOutOfRangeException(
        "bx", "Cell " + CellText(bx, by) + " is outside the terrain of " + std::to_string(mTerrain->GetLength(0)) +
                  " x " + std::to_string(mTerrain->GetLength(1)) + " cells");
  return mTerrain->At(bx, by);
}

bool ZoneManhattanMap::TestBlockValue(int32_t value) const {
  if (value == 0) return false;
  // With a single non-blocking brush for 2, value 2 passes and 5 blocks; without a table every
  // nonzero value blocks.
  const Ref<MapBlockBrush>* brush = Brushes == nullptr ? nullptr : Brushes->Find(value);
  return brush == nullptr || *brush == nullptr || (*brush)->IsBlock;
}

bool ZoneManhattanMap::TestBlock(int32_t bx, int32_t by) const {
  return TestBlockValue(Cell(bx, by));
}

int32_t ZoneManhattanMap::GetValue(int32_t bx, int32_t by) const {
  return Cell(bx, by);
}

bool ZoneManhattanMap::SetValue(int32_t bx, int32_t by, int32_t value) {
  int32_t& cell = Cell(bx, by);
  if (cell == value) return false;
  cell = value;
  return true;
}

Ref<AstarManhattanMMapNode> ZoneManhattanMap::CreateMapNode() {
  return New<ZoneMapNode>();
}

void ZoneManhattanMap::Disposing() {
  // The table object stays but is emptied, so TestBlockValue then reports nonzero values as
  // blocking, while calls that go through Cell throw.
  if (Brushes != nullptr) Brushes->Clear();
  mData = nullptr;
  mTerrain = nullptr;
}

}  // namespace CommonAI::Zone::Helper
