// The atlas table: range and name lookups, the encoding of an entry (texts
// behind a variable-length count, optional effect and footprints), the
// effect placement vectors and footprint rectangles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/testing/view_block_builder.h"

namespace {

using MapTesting::MakeAtlasValue;
using MapTesting::MakeOccupyArea;

// Fills the list directly instead of going through addAtlasValue, which would sort it; the lookup
// tests depend on the order given here. The entries are copied, so the input stays unchanged.
AllAtlasValue AtlasTableOf(const std::vector<AtlasValue>& entries) {
  AllAtlasValue table;
  for (const AtlasValue& entry : entries)
    table._list.push_back(std::make_shared<AtlasValue>(entry));
  return table;
}

// An entry covers firstID up to, but not including, firstID plus its count. When ranges overlap,
// the position in the list decides: id 3 lies in both "first" and "overlap" and resolves to
// "first".
TEST(AtlasValueTest, SpriteIdsFindTheFirstEntryWhoseRangeHoldsThem) {
  const AllAtlasValue table = AtlasTableOf({
      MakeAtlasValue("first", "", 1, 10),           // 1 .. 10
      MakeAtlasValue("second", "", 11, 5),          // 11 .. 15
      MakeAtlasValue("overlap", "", 3, 4),          // 3 .. 6, listed later
      MakeAtlasValue("high", "", 2147483640, 100),  // runs past INT32_MAX
  });
  struct Case {
    uint32_t id;
    const char* entry;  // null: none
  };
  // The last range ends at 2147483640 + 100 = 2147483740, above INT32_MAX (2147483647). Id
  // 2147483700 is found only if the end is computed and compared without wrapping to a negative
  // number; 2147483740 itself is already outside.
  const Case cases[] = {
      {10, "first"},         {11, "second"},        {15, "second"},         {16, nullptr},
      {0, nullptr},          {3, "first"},          {6, "first"},           {2147483639u, nullptr},
      {2147483640u, "high"}, {2147483700u, "high"}, {2147483740u, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::shared_ptr<AtlasValue> found = table.GetAtlasValue(c.id);
    if (c.entry == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.entry);
    }
  }
}

TEST(AtlasValueTest, NamesMatchExactlyAndAddingKeepsTheListByFirstId) {
  // Two entries share a name, and the list starts out unsorted. A name lookup returns the one
  // listed first, here the entry with first id 30.
  AllAtlasValue table =
      AtlasTableOf({MakeAtlasValue("Tree", "", 30, 1), MakeAtlasValue("Rock", "", 10, 1),
                    MakeAtlasValue("Tree", "", 40, 1)});
  ASSERT_NE(table.GetAtlasValue("Tree"), nullptr);
  EXPECT_EQ(table.GetAtlasValue("Tree")->firstID, 30);
  EXPECT_EQ(table.GetAtlasValue("tree"), nullptr);
  EXPECT_EQ(table.GetAtlasValue(""), nullptr);
  // Names come out in list order with duplicates kept, so a position in this array matches a
  // position in the list.
  EXPECT_EQ(table.ToArray(), (std::vector<std::string>{"Tree", "Rock", "Tree"}));

  // Adding puts the whole list in order, not just the new entry: 30, 10, 40 plus 20 becomes 10,
  // 20, 30, 40. Positions taken before an add are therefore no longer valid.
  table.addAtlasValue(std::make_shared<AtlasValue>(MakeAtlasValue("Bush", "", 20, 1)));
  std::vector<int32_t> ids;
  for (const auto& entry : table._list) ids.push_back(entry->firstID);
  EXPECT_EQ(ids, (std::vector<int32_t>{10, 20, 30, 40}));
}

TEST(AtlasValueTest, EntriesDecodeFieldByFieldWithLongNamesAndOptionalParts) {
  // The 200-character name forces a count longer than one byte. The first footprint is the normal
  // one and the second the turned one; the arguments are the anchor, the minimum occupied point
  // and the minimum view point.
  AtlasValue withAll = MapTesting::WithFootprint(
      MakeAtlasValue(std::string(200, 'n'), "Up_Atlas", 100, 7),
      MakeOccupyArea(1, 2, -3, -4, -5, -6), MakeOccupyArea(7, 8, -9, -1, 0, -2));
  withAll.scale = 15000;
  withAll.layer = 3;
  withAll.zLayer = 9;
  withAll.effectName = "Fx_Smoke";
  withAll.effectType = 2;
  // Effect numbers are stored as integers in ten-thousandths: 10000 stands for 1.0, -5000 for -0.5
  // and 900000 for 90.0.
  withAll.effectOffX = 10000, withAll.effectOffY = -5000, withAll.effectOffZ = 2500;
  withAll.effectScaleX = 20000, withAll.effectScaleY = 10000, withAll.effectScaleZ = 5000;
  withAll.effectRotationX = 0, withAll.effectRotationY = 900000, withAll.effectRotationZ = -450000;
  AtlasValue plain = MakeAtlasValue("Ground_Atlas", "", 1, 64);
  plain.effectOffX = 30000;  // no effect name: never read, never shown
  const std::vector<AtlasValue> entries{withAll, plain};
  const std::vector<uint8_t> bytes = MapTesting::AtlasTableBytes(entries);
  // After the count, 200 as a variable-length count takes two bytes.
  ASSERT_GT(bytes.size(), 6u);
  // The first four bytes are the entry count, so the name's length starts at byte 4. The low seven
  // bits of 200 are 0x48, and the continuation bit 0x80 makes that 0xC8; the remaining 200 >> 7 is
  // 1.
  EXPECT_EQ(bytes[4], 0xC8);
  EXPECT_EQ(bytes[5], 0x01);

  MapByteReader reader(bytes);
  AllAtlasValue table;
  table.Decode(reader);
  EXPECT_EQ(reader.Remaining(), 0u);
  ASSERT_EQ(table._list.size(), 2u);
  const AtlasValue& a = *table._list[0];
  EXPECT_EQ(a.name, withAll.name);
  EXPECT_EQ(a.atlasName, "Up_Atlas");
  EXPECT_EQ(a.firstID, 100);
  EXPECT_EQ(a.tiledCount, 7);
  // The end id is exclusive: 100 + 7 = 107, while the last id in the range is 106.
  EXPECT_EQ(a.EndID(), 107);
  EXPECT_EQ(a.scale, 15000);
  EXPECT_EQ(a.layer, 3);
  EXPECT_EQ(a.zLayer, 9);
  EXPECT_EQ(a.effectName, "Fx_Smoke");
  EXPECT_EQ(a.effectType, 2);
  // The chosen values are exact in binary floating point after the division by 10000, so comparing
  // without a tolerance works.
  EXPECT_EQ(a.EffectOffset(), (Platform::Engine::Vector3{1.0f, -0.5f, 0.25f}));
  EXPECT_EQ(a.EffectScale(), (Platform::Engine::Vector3{2.0f, 1.0f, 0.5f}));
  EXPECT_EQ(a.EffectRotation(), (Platform::Engine::Vector3{0.0f, 90.0f, -45.0f}));
  ASSERT_TRUE(a.HasOccupyArea());
  EXPECT_EQ(a.occupyArea->anchorPoint, (Platform::Engine::Vector2Int{1, 2}));
  EXPECT_EQ(a.occupyArea->minOccupyPoint, (Platform::Engine::Vector2Int{-3, -4}));
  EXPECT_EQ(a.occupyArea->minViewPoint, (Platform::Engine::Vector2Int{-5, -6}));
  // The turned footprint is a separate optional, so it needs its own check before it is
  // dereferenced.
  ASSERT_TRUE(a.turnOccupyArea.has_value());
  EXPECT_EQ(a.turnOccupyArea->anchorPoint, (Platform::Engine::Vector2Int{7, 8}));
  EXPECT_EQ(a.turnOccupyArea->minViewPoint, (Platform::Engine::Vector2Int{0, -2}));

  const AtlasValue& b = *table._list[1];
  EXPECT_EQ(b.scale, 10000);
  EXPECT_FALSE(b.effectName.has_value());
  EXPECT_FALSE(b.HasOccupyArea());
  EXPECT_FALSE(b.turnOccupyArea.has_value());
  EXPECT_EQ(b.EffectOffset(), (Platform::Engine::Vector3{}));
  // Built in memory, the numbers stay unread without an effect name.
  EXPECT_EQ(plain.EffectOffset(), (Platform::Engine::Vector3{}));
}

TEST(AtlasValueTest, ATableThatEndsEarlyFailsToDecode) {
  const std::vector<AtlasValue> entries{MapTesting::WithFootprint(
      MakeAtlasValue("Rock", "Up_Atlas", 1, 2), MakeOccupyArea(0, 0, -1, -1))};
  const std::vector<uint8_t> bytes = MapTesting::AtlasTableBytes(entries);
  // Tries every proper prefix, including the empty one. Each has to throw, so a cut in the middle
  // of a text, a number or an optional part is not mistaken for a shorter valid table. The full
  // length is left out because it decodes.
  for (size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    MapByteReader reader(std::span<const uint8_t>(bytes.data(), size));
    AllAtlasValue table;
    EXPECT_THROW(table.Decode(reader), MapDataError);
  }
}

TEST(AtlasValueTest, FootprintsSpanFromTheAnchorBackToTheMinimumPoints) {
  // With the anchor at (0, 0) and the base cell at (10, 10), the occupied area is columns 8 to 10
  // and rows 9 to 10. The view area starts further out, at column 7 and row 8.
  const OccupyArea area = MakeOccupyArea(0, 0, -2, -1, -3, -2);
  EXPECT_EQ(area.MinOccupyCol(10), 8);
  EXPECT_EQ(area.MaxOccupyCol(10), 10);
  EXPECT_EQ(area.MinOccupyRow(10), 9);
  EXPECT_EQ(area.MaxOccuptRow(10), 10);
  EXPECT_EQ(area.MinViewCol(10), 7);
  EXPECT_EQ(area.MinViewRow(10), 8);
  // The base cell comes first, then the cell that is tested. Both ends of a range belong to it, so
  // the corners (8, 9) and (10, 10) are inside.
  EXPECT_TRUE(area.IsInOccupyArea(10, 10, 8, 9));
  EXPECT_TRUE(area.IsInOccupyArea(10, 10, 10, 10));
  EXPECT_FALSE(area.IsInOccupyArea(10, 10, 11, 10));
  EXPECT_FALSE(area.IsInOccupyArea(10, 10, 7, 9));
  EXPECT_TRUE(area.IsInViewArea(10, 10, 7, 8));
  EXPECT_FALSE(area.IsInViewArea(10, 10, 7, 7));
  const MapBasicData basic;
  // The order value is the sum of the smallest and largest occupied column and row times 5000: 37
  // * 5000 = 185000. The view area plays no part in it.
  EXPECT_EQ(area.GetAtlasOrderZV(basic, 10, 10), (8 + 9 + 10 + 10) * 5000);
  EXPECT_EQ(area.GetAtlasOrderZV(basic, 10, 10), MapBasicData::ZV(8, 9, 10, 10));

  // The anchor moves the far end, and the minimum point counts from the anchor, not from the base:
  // the largest column is 5 + 2 = 7, the smallest 7 - 1 = 6, and the smallest row 5 + 1 + 0 = 6.
  const OccupyArea shifted = MakeOccupyArea(2, 1, -1, 0);
  EXPECT_EQ(shifted.MaxOccupyCol(5), 7);
  EXPECT_EQ(shifted.MinOccupyCol(5), 6);
  EXPECT_EQ(shifted.MinOccupyRow(5), 6);
}

}  // namespace
