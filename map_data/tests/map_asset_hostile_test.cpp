// Asset headers whose numbers fit the format but not the arithmetic that
// follows from them: refused or saturated, never undefined.

#include <gtest/gtest.h>

#include <climits>

#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_view_data.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_data/testing/view_block_builder.h"

namespace {

TEST(MapAssetHostileTest, AGridTooWideForItsIndexOffsetsIsRefused) {
  // No cells at all, but offsets two rows away would not fit 32 bits.
  const auto wide = MapTesting::BasicBlockBuilder(1 << 30, 0).Build();
  EXPECT_THROW(MapBasicData::LoadSync(wide, ""), MapDataError);
  const auto widest = MapTesting::BasicBlockBuilder((INT32_MAX - 2) / 2, 0).Build();
  EXPECT_EQ(MapBasicData::LoadSync(widest, "")->MaxCols(), (INT32_MAX - 2) / 2);
}

TEST(MapAssetHostileTest, AViewGridWiderThanACameraMoveSaturatesItsMoveTime) {
  const auto view = MapViewData::LoadSync(MapTesting::ViewBlockBuilder(150994948, 0).Build());
  EXPECT_EQ(view->maxCameraMoveTime, INT32_MAX);
}

}  // namespace
