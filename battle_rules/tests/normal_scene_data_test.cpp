/*
 * Checks the grid that maps field positions to columns and rows and back, and measures distance in
 * cells. The grid keeps stored positions for its lines and whole ten-thousandths for the
 * arithmetic, and cell lookups cut toward zero, so a stored index and the computed cell can
 * differ. Apart from the first test, the grids come from a shared pool and are put back at the
 * end.
 */
#include "battle_rules/scenes/normal_scene_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace HalvoCommon {
namespace {

TEST(NormalSceneDataTest, TheDefaultGridRunsFromMinusOneToOneAndFromMinus9_7Down) {
  auto grid = CommonLang::New<NormalSceneData>();
  grid->InitSceneData();
  // The Int fields are ten-thousandths: a cell is 0.1 wide and 0.05 high, hence the ratio of 2.
  EXPECT_EQ(grid->IntGridW, 1000);
  EXPECT_EQ(grid->IntGridH, 500);
  EXPECT_EQ(grid->IntStartX, -10000);
  EXPECT_EQ(grid->IntStartY, -97000);
  EXPECT_EQ(grid->aspectRatio, 2.0f);
  EXPECT_EQ(grid->centerCol, 10);
  // (-102000 + 97000) / 500 = -10, for the centre at y -10.2.
  EXPECT_EQ(grid->centerRow, -10);  // Row counts up toward larger y
  EXPECT_EQ(grid->CenterPos()->x, 0.0f);
  EXPECT_EQ(grid->CenterPos()->y, -10.2f);
  // 20 cells have 21 lines, counting both edges.
  ASSERT_EQ(grid->allSceneGridColPos.size(), 21u);
  ASSERT_EQ(grid->allSceneGridRowPos.size(), 21u);
}

TEST(NormalSceneDataTest, PositionsOfColumnsAndRows) {
  auto grid = NormalSceneData::Get();
  struct Case {
    int32_t index;
    float x;
    float y;
  };
  // An index outside 0 to 20 answers -1.0. For x that is also the position of column 0, so the
  // value alone does not reveal a bad index.
  const Case cases[] = {
      {0, -1.0f, -9.7f},
      {10, 0.0f, -10.2f},
      {20, 1.0f, -10.7f},
      {-1, -1.0f, -1.0f},
      {21, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_FLOAT_EQ(grid->PosX(c.index), c.x);
    // PosX uses only its first argument and PosY, when given two, only its second; the 99 would be
    // out of range if it were read.
    EXPECT_FLOAT_EQ(grid->PosX(c.index, 99), c.x);
    EXPECT_FLOAT_EQ(grid->PosY(c.index), c.y);
    EXPECT_FLOAT_EQ(grid->PosY(99, c.index), c.y);
  }
  EXPECT_EQ(grid->PosX(0), -1.0f);
  EXPECT_EQ(grid->PosX(20), 1.0f);
  EXPECT_EQ(grid->PosY(0), grid->startY);
  NormalSceneData::Put(grid);
}

TEST(NormalSceneDataTest, CellsOfCoordinatesTruncateTowardZero) {
  auto grid = NormalSceneData::Get();
  struct Case {
    float pos;
    int32_t cell;
  };
  // The cut toward zero makes column 0 reach almost a full cell past the left edge; at -1.1,
  // (-11000 + 10000) / 1000 gives -1.
  const Case cols[] = {
      {-1.0f, 0}, {-0.95f, 0}, {0.0f, 10}, {1.0f, 20},
      {-1.05f, 0},  // -500 / 1000 truncates toward zero
      {-1.1f, -1},
  };
  for (const Case& c : cols) EXPECT_EQ(grid->Col(c.pos), c.cell) << c.pos;
  // Stored rows run toward smaller y while Row counts toward larger y.
  const Case rows[] = {
      {-9.7f, 0}, {-10.2f, -10}, {-10.7f, -20},
      {-9.68f, 0},  // 200 / 500 truncates toward zero
      {-9.6f, 2},
  };
  // For -9.6 the sum is (-96000 + 97000) / 500 = 2, so positions above the grid get positive rows.
  for (const Case& c : rows) EXPECT_EQ(grid->Row(c.pos), c.cell) << c.pos;
  NormalSceneData::Put(grid);
}

TEST(NormalSceneDataTest, InfiniteAndNaNCoordinatesConvertLikeTheZone) {
  auto grid = NormalSceneData::Get();
  const float inf = std::numeric_limits<float>::infinity();
  // trunc(+inf) is -2147483648: (-2147483648 + 10000) / 1000.
  EXPECT_EQ(grid->Col(inf), -2147473);
  EXPECT_EQ(grid->Col(-inf), -2147473);
  // NaN converts to 0, which gives (0 + 10000) / 1000 = 10, the centre column.
  EXPECT_EQ(grid->Col(std::numeric_limits<float>::quiet_NaN()), 10);
  NormalSceneData::Put(grid);
}

TEST(NormalSceneDataTest, IndexesAreFoundOnlyAtStoredValues) {
  auto grid = NormalSceneData::Get();
  struct Case {
    float pos;
    int32_t col;
  };
  // -0.95 lies inside column 0 but is no stored position, so the index lookup answers -1 where Col
  // would answer 0.
  const Case cols[] = {{grid->PosX(0), 0}, {grid->PosX(7), 7}, {grid->PosX(20), 20}, {-0.95f, -1}, {5.0f, -1}};
  for (const Case& c : cols) EXPECT_EQ(grid->IndexOfCol(c.pos), c.col) << c.pos;
  EXPECT_EQ(grid->IndexOfRow(grid->PosY(3)), 3);
  EXPECT_EQ(grid->IndexOfRow(-9.725f), -1);
  NormalSceneData::Put(grid);
}

TEST(NormalSceneDataTest, StoredPositionsConvertBackThroughTruncation) {
  auto grid = NormalSceneData::Get();
  struct Case {
    int32_t index;
    int32_t col;
    int32_t row;
  };
  // x(14) * 10000 is 3999.99976 and y(8) * 10000 is -100999.992 in single
  // precision, so those two land one cell short.
  const Case cases[] = {{0, 0, 0}, {5, 5, -5}, {8, 8, -7}, {10, 10, -10}, {14, 13, -14}, {20, 20, -20}};
  // For index 14 the cut gives 3999, and (3999 + 10000) / 1000 = 13; for row 8, (-100999 + 97000)
  // / 500 = -7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(grid->Col(grid->PosX(c.index)), c.col);
    EXPECT_EQ(grid->Row(grid->PosY(c.index)), c.row);
  }
  NormalSceneData::Put(grid);
}

TEST(NormalSceneDataTest, MapDistanceAddsHalfTheRowDifference) {
  auto grid = NormalSceneData::Get();
  const auto x = [&](int32_t col) { return grid->PosX(col); };
  const auto y = [&](int32_t row) { return grid->PosY(row); };
  struct Case {
    int32_t col1, row1, col2, row2;  // indexes of stored positions
    int32_t distance;
  };
  // The distance is the column difference plus half the row difference, cut to a whole number.
  // Corner to corner that is 20 + 20 / 2 = 30. It counts computed cells, not stored indexes.
  const Case cases[] = {
      {5, 5, 6, 7, 2},    // Col differs by 1, Row by 2
      {5, 5, 5, 6, 0},    // a Row difference of 1 adds nothing
      {5, 5, 6, 6, 1},
      {6, 9, 5, 6, 2},    // differences are taken absolute: 1 + |3 / 2|
      {0, 0, 20, 20, 30},
      {14, 8, 13, 7, 0},  // both points fall in the same cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.col1 << "," << c.row1 << " -> " << c.col2 << "," << c.row2);
    EXPECT_EQ(grid->GetMapDis(x(c.col1), y(c.row1), x(c.col2), y(c.row2)), c.distance);
  }
  NormalSceneData::Put(grid);
}

TEST(NormalSceneDataTest, ThePoolHandsBackWhatWasPutAsItIs) {
  NormalSceneData::Put(nullptr);  // ignored
  auto grid = NormalSceneData::Get();
  // A change made to a pooled grid is passed on to whoever gets it next.
  grid->centerCol = 77;  // Put resets nothing
  NormalSceneData::Put(grid);
  // Holding each grid taken keeps the pool from handing out the same one twice, so the loop works
  // through others that may be waiting there.
  std::vector<CommonLang::Ref<NormalSceneData>> taken;
  bool found = false;
  for (int i = 0; i < 8 && !found; ++i) {
    taken.push_back(NormalSceneData::Get());
    found = taken.back() == grid;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(grid->centerCol, 77);
  for (const auto& g : taken) NormalSceneData::Put(g);
}

}  // namespace
}  // namespace HalvoCommon
