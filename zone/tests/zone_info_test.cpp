/*
 * Checks the terrain grid of a zone: its binary and XML forms, flag lookup, cloning and the sizes
 * it refuses. The cell counts are stored apart from the matrix that holds the flags, so the two
 * can disagree, and lookups and writes have to cope with that. Golden byte samples fix the binary
 * layout, and the tests of damaged input patch the header of the empty sample.
 */
#include "zone/data/zone_info.h"

#include <gtest/gtest.h>

#include "base/binding/xml_util.h"
#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone {
namespace {

using testing::BytesOf;
using testing::ReadInto;
using testing::SceneGolden;

Ref<ZoneInfo> Sample() {
  auto info = CommonLang::New<ZoneInfo>(2, 3, 32, 16);
  info->ID = 7;
  // Includes -1 and a value with the top bit set, so a cell that loses its sign or its high byte
  // is noticed.
  const int32_t cells[2][3] = {{0, 1, -1}, {255, static_cast<int32_t>(0xFF00FF00u), 2}};
  for (int32_t x = 0; x < 2; ++x)
    for (int32_t y = 0; y < 3; ++y) info->mTerrainMatrix->At(x, y) = cells[x][y];
  return info;
}

TEST(ZoneInfoTest, BinaryFormIsXMajor) {
  auto info = Sample();
  EXPECT_EQ(BytesOf(*info), SceneGolden("zone_info_2x3"));
  // The total size is count times cell size: 2 * 32 = 64 and 3 * 16 = 48.
  EXPECT_EQ(info->TotalWidth(), 64);
  EXPECT_EQ(info->TotalHeight(), 48);

  ZoneInfo read;
  EXPECT_EQ(ReadInto(read, SceneGolden("zone_info_2x3")), 0);
  EXPECT_EQ(read.GetID(), 7);
  EXPECT_EQ(read.TemplateID(), 7);
  EXPECT_EQ(read.XCount(), 2);
  EXPECT_EQ(read.YCount(), 3);
  EXPECT_EQ(read.GridCellW(), 32);
  EXPECT_EQ(read.GridCellH(), 16);
  EXPECT_EQ(read.TerrainMatrix()->At(0, 2), -1);
  EXPECT_EQ(read.TerrainMatrix()->At(1, 0), 255);
}

TEST(ZoneInfoTest, EmptyGridWritesOnlyItsHeader) {
  ZoneInfo info(0, 5, 8, 8);
  info.ID = 9;
  EXPECT_EQ(BytesOf(info), SceneGolden("zone_info_0x5"));
  ZoneInfo read;
  EXPECT_EQ(ReadInto(read, SceneGolden("zone_info_0x5")), 0);
  // The y count is kept even though an x count of 0 leaves no cells.
  EXPECT_EQ(read.YCount(), 5);
  int32_t flag = 1;
  EXPECT_FALSE(read.TryGetFlag(0, 0, flag));
}

TEST(ZoneInfoTest, TryGetFlagIsFalseOutsideTheGrid) {
  const auto info = Sample();
  struct Case {
    int32_t bx, by;
    bool inside;
    int32_t flag;
  };
  const Case cases[] = {{-1, 0, false, 0}, {2, 0, false, 0}, {0, -1, false, 0}, {0, 3, false, 0},
                        {0, 1, true, 1},   {1, 2, true, 2},  {0, 2, true, -1}};
  for (const Case& c : cases) {
    // Starts at a value found in no cell, which shows that a failed lookup also writes the flag,
    // setting it to 0. A stored 0 and a miss can be told apart by the return value alone.
    int32_t flag = 99;
    EXPECT_EQ(info->TryGetFlag(c.bx, c.by, flag), c.inside) << c.bx << "," << c.by;
    EXPECT_EQ(flag, c.flag) << c.bx << "," << c.by;
  }
}

TEST(ZoneInfoTest, CloneHasItsOwnMatrix) {
  const auto info = Sample();
  const auto copy = info->CloneZoneInfo();
  EXPECT_NE(copy->TerrainMatrix(), info->TerrainMatrix());
  EXPECT_EQ(BytesOf(*copy), BytesOf(*info));
  // Writing to the copy must leave the original's cell at 0.
  copy->mTerrainMatrix->At(0, 0) = 5;
  EXPECT_EQ(info->TerrainMatrix()->At(0, 0), 0);
}

TEST(ZoneInfoTest, RefusesSizesItCannotHold) {
  using CommonLang::IOException;
  struct Case {
    const char* what;
    int32_t xcount, ycount;
  };
  const Case cases[] = {{"negative x", -1, 2},
                        {"negative y", 2, -5},
                        {"axis above 65535", 65536, 1},
                        {"too many cells", 65535, 65535}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = SceneGolden("zone_info_0x5");
    // The x count sits at bytes 4 to 7 and the y count at bytes 8 to 11, low byte first.
    bytes[4] = static_cast<uint8_t>(c.xcount);
    bytes[5] = static_cast<uint8_t>(c.xcount >> 8);
    bytes[6] = static_cast<uint8_t>(c.xcount >> 16);
    bytes[7] = static_cast<uint8_t>(c.xcount >> 24);
    bytes[8] = static_cast<uint8_t>(c.ycount);
    bytes[9] = static_cast<uint8_t>(c.ycount >> 8);
    bytes[10] = static_cast<uint8_t>(c.ycount >> 16);
    bytes[11] = static_cast<uint8_t>(c.ycount >> 24);
    ZoneInfo read;
    // In the last case both axes are within 65535, but their product, 4294836225, is beyond a
    // signed 32-bit number, so the cell total needs its own check.
    EXPECT_THROW(ReadInto(read, bytes), IOException) << c.what;
    EXPECT_EQ(read.TerrainMatrix(), nullptr) << c.what;
    // The constructor refuses the same sizes, but as an argument error instead of an input error.
    EXPECT_THROW(ZoneInfo(c.xcount, c.ycount, 1, 1), CommonLang::ArgumentOutOfRangeException)
        << c.what;
  }
}

TEST(ZoneInfoTest, CellsTheStreamCannotHoldAreRefused) {
  // A header claiming 4000 x 4000 cells followed by a single cell.
  std::vector<uint8_t> bytes = SceneGolden("zone_info_0x5");
  // 0xA0 0x0F, low byte first, is 0x0FA0 = 4000. The header so promises 16 million cells of four
  // bytes, 64 MB, and four bytes follow.
  const uint8_t size[8] = {0xA0, 0x0F, 0, 0, 0xA0, 0x0F, 0, 0};
  std::copy(size, size + 8, bytes.begin() + 4);
  bytes.insert(bytes.end(), {1, 0, 0, 0});

  ZoneInfo seekable;
  EXPECT_THROW(ReadInto(seekable, bytes), CommonLang::EndOfStreamException);
  // A failed read leaves the count at 0 instead of the 4000 from the header.
  EXPECT_EQ(seekable.XCount(), 0);

  // The same bytes served by another kind of stream must end in the same exception, with no
  // half-filled matrix left behind.
  CommonLang::testing::TrickleStream trickle(bytes, 64);
  CommonLang::InputStream in(&trickle, nullptr);
  ZoneInfo streamed;
  EXPECT_THROW(streamed.ReadExternal(in), CommonLang::EndOfStreamException);
  EXPECT_EQ(streamed.TerrainMatrix(), nullptr);
}

TEST(ZoneInfoTest, CountsBeyondTheMatrixAreNeverRead) {
  // The XML form can give counts that disagree with the matrix.
  auto info = Sample();
  // The matrix still has two columns, so x = 5 is inside the count but outside the real cells. The
  // lookup has to respect the matrix too, and cell (1, 1) stays readable.
  info->mXCount = 10;
  int32_t flag = 7;
  EXPECT_FALSE(info->TryGetFlag(5, 0, flag));
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(info->TryGetFlag(1, 1, flag));
  // Writing refuses the mismatch, since the header would promise more cells than there are to
  // write.
  EXPECT_THROW(BytesOf(*info), CommonLang::IOException);
  info->mTerrainMatrix = nullptr;
  EXPECT_FALSE(info->TryGetFlag(0, 0, flag));
}

TEST(ZoneInfoTest, XmlFormKeepsTheMatrix) {
  const auto info = Sample();
  const auto copy = CommonLang::XmlUtil::CloneObject(info);
  ASSERT_NE(copy, nullptr);
  // Comparing the binary form checks the id, sizes and cells of the XML copy in one go.
  EXPECT_EQ(BytesOf(*copy), SceneGolden("zone_info_2x3"));
}

}  // namespace
}  // namespace CommonAI::Zone
