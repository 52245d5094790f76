/*
 * Checks the brush list of a terrain definition: its defaults, lookup by value, cloning, and the
 * binary and XML forms. Most checks compare serialized bytes with stored samples or with another
 * map, so a change in field order or in a default shows up as a difference. Lookup goes through
 * the list in order, and reading replaces the brushes the constructor made.
 */
#include "zone/data/terrain_definition_map.h"

#include <gtest/gtest.h>

#include "base/binding/property_util.h"
#include "base/binding/xml_util.h"
#include "zone/editor/editor_attributes.h"
#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone {
namespace {

using Brush = TerrainDefinitionMap::MapBlockBrush;
using testing::BytesOf;
using testing::ReadInto;
using testing::SceneGolden;

TEST(TerrainDefinitionMapTest, NewMapHoldsTheThreeDefaultBrushes) {
  TerrainDefinitionMap map;
  ASSERT_EQ(map.Brushes->Count(), 3);
  EXPECT_EQ(BytesOf(map), SceneGolden("terrain_definition_default"));
  // The text gives the kind, the name and the value as eight hex digits, padded with zeros as in
  // the brush at index 0.
  EXPECT_EQ((*map.Brushes)[1]->ToString(), "[Block] Block : FF00FF00");
  EXPECT_EQ((*map.Brushes)[2]->ToString(), "[Cross] Safe : FF404040");
  EXPECT_EQ((*map.Brushes)[0]->ToString(), "[Cross] NULL : 00000000");

  const Brush plain;
  EXPECT_EQ(static_cast<uint32_t>(plain.Value), 0xFF00FF00u);
  EXPECT_TRUE(plain.IsBlock);
  EXPECT_EQ(plain.Name, "");
  EXPECT_EQ(plain.Desc, "");
  EXPECT_EQ(plain.Tag, "");
}

TEST(TerrainDefinitionMapTest, ReadingACountOfZeroLeavesNoBrushes) {
  TerrainDefinitionMap map;
  EXPECT_EQ(ReadInto(map, SceneGolden("terrain_definition_empty")), 0);
  EXPECT_EQ(map.Brushes->Count(), 0);
  // The default brush with value 0 must be gone: reading has to clear the list, not add to it.
  EXPECT_FALSE(map.ContainsValue(0));
  EXPECT_EQ(BytesOf(map), SceneGolden("terrain_definition_empty"));
}

TEST(TerrainDefinitionMapTest, FirstOfTwoBrushesWithOneValueWins) {
  TerrainDefinitionMap map;
  const auto bytes = SceneGolden("terrain_definition_duplicates");
  EXPECT_EQ(ReadInto(map, bytes), 0);
  ASSERT_EQ(map.Brushes->Count(), 2);
  // Values are signed 32-bit, so a colour with a full alpha byte is a negative number and needs
  // the cast.
  const int32_t value = static_cast<int32_t>(0xFF123456u);
  ASSERT_TRUE(map.ContainsValue(value));
  EXPECT_EQ(map.GetMapBlockBrush(value)->Name, "first");
  EXPECT_EQ(map.GetMapBlockBrush(value), (*map.Brushes)[0]);
  EXPECT_EQ((*map.Brushes)[0]->Tag, CommonLang::Str());
  EXPECT_EQ((*map.Brushes)[1]->Desc, CommonLang::Str());
  // An unknown value gives null and no error, so callers must check the result.
  EXPECT_EQ(map.GetMapBlockBrush(12345), nullptr);
  EXPECT_EQ(BytesOf(map), bytes);
}

TEST(TerrainDefinitionMapTest, CloneCopiesEveryBrushField) {
  TerrainDefinitionMap map;
  auto extra = CommonLang::New<Brush>(42, true, "wall");
  extra->Desc = "stone";
  extra->Tag = "t";
  map.Brushes->Add(extra);

  const auto copy = map.CloneTerrainDefinitionMap();
  ASSERT_NE(copy->Brushes, map.Brushes);
  // Compared before the copy is changed; afterwards the edits must not reach the source's fourth
  // brush or its count.
  EXPECT_EQ(BytesOf(*copy), BytesOf(map));
  (*copy->Brushes)[3]->Name = "changed";
  copy->Brushes->RemoveAt(0);
  EXPECT_EQ(extra->Name, "wall");
  EXPECT_EQ(map.Brushes->Count(), 4);
}

TEST(TerrainDefinitionMapTest, TruncatedStreamFailsWithEndOfStream) {
  auto bytes = SceneGolden("terrain_definition_default");
  // Cuts into the data of the last brush, so the failure comes after reading has begun.
  bytes.resize(bytes.size() - 3);
  TerrainDefinitionMap map;
  EXPECT_THROW(ReadInto(map, bytes), CommonLang::EndOfStreamException);
}

TEST(TerrainDefinitionMapTest, XmlFormKeepsBrushesAndValueIsAColour) {
  TerrainDefinitionMap map;
  const auto copy = CommonLang::XmlUtil::CloneObject(CommonLang::New<TerrainDefinitionMap>());
  EXPECT_EQ(BytesOf(*copy), BytesOf(map));
  // The colour attribute sits on the field's type description, so it is looked up there and not on
  // a brush.
  const auto* value = Brush::StaticType().GetField("Value");
  ASSERT_NE(value, nullptr);
  EXPECT_NE(CommonLang::PropertyUtil::GetAttribute<ZoneEditor::ColorValueAttribute>(*value),
            nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone
