/*
 * Checks the buff and item templates in three respects: the defaults their constructors set, the
 * fields read back from recorded bytes, and what Clone carries over. A theme throughout is that a
 * null collection and an empty one are different values, which both the byte form and the copies
 * have to preserve. Clone is not a full copy: key frames lose their energy change and items lose
 * their shop flags, and the tests pin this down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;

// Returns the final n bytes; n must not exceed the size, or the start iterator would lie before
// the beginning.
std::vector<uint8_t> LastBytes(const std::vector<uint8_t>& bytes, size_t n) {
  return {bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end()};
}

TEST(BuffItemTemplateTest, ConstructorsSetDefaultsAndTakeTheFactoryBlocks) {
  BuffTemplate b;
  EXPECT_TRUE(b.ClientVisible);
  EXPECT_TRUE(b.FirstTimeEnable);
  EXPECT_EQ(b.MaxOverlay, 1);
  ASSERT_NE(b.UnitKeepSkillsID, nullptr);
  EXPECT_EQ(b.UnitKeepSkillsID->Count(), 0);
  EXPECT_EQ(b.Attributes, nullptr);
  // The properties block is already filled in by the constructor, here with the simple
  // implementation.
  EXPECT_NE(dynamic_cast<Instance::SimpleBuffProperties*>(b.Properties.get()), nullptr);

  ItemTemplate i(806);
  EXPECT_EQ(i.ID, 806);
  EXPECT_EQ(i.TemplateID(), 806);
  EXPECT_EQ(i.PickTimeMS, 2000);
  EXPECT_EQ(i.GotCoolDownTimeMS, 500);
  EXPECT_EQ(i.LifeTimeMS, 10000);
  EXPECT_EQ(i.MaxStackCount, 100);
  EXPECT_TRUE(i.PlayerOnly);
  EXPECT_EQ(i.BodySize, 1.0f);
  EXPECT_NE(dynamic_cast<Instance::SimpleItemProperties*>(i.Properties.get()), nullptr);
}

TEST(BuffItemTemplateTest, AttributesNoneAndEmptyDifferOnTheWire) {
  const auto none = testing::RecordGolden("buff_template_no_attributes");
  // Attributes end the record, so its length is the last four bytes: all ones (-1) for null, zero
  // for an empty array.
  EXPECT_EQ(LastBytes(none, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  auto noneBack = testing::DecodeExt<BuffTemplate>(none);
  EXPECT_EQ(noneBack->Attributes, nullptr);
  EXPECT_EQ(noneBack->UnitKeepSkillsID, nullptr);

  const auto empty = testing::RecordGolden("buff_template_empty_attributes");
  EXPECT_EQ(LastBytes(empty, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  auto emptyBack = testing::DecodeExt<BuffTemplate>(empty);
  ASSERT_NE(emptyBack->Attributes, nullptr);
  EXPECT_EQ(emptyBack->Attributes->Length(), 0);
}

TEST(BuffItemTemplateTest, ReadBackKeepsTheOddlyPlacedFields) {
  auto buff = testing::DecodeExt<BuffTemplate>(testing::RecordGolden("buff_template"));
  EXPECT_EQ(buff->MaxOverlay, 255);
  EXPECT_EQ(buff->EditorPath(), "buffs/poison");
  // Asked for as a plain Object, so the ItemTemplate class has to come from the recorded data and
  // not from the template argument.
  auto item = std::dynamic_pointer_cast<ItemTemplate>(
      testing::DecodeExt<CommonLang::Object>(testing::RecordGolden("item_template")));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->UseCoolDownTimeMS, 1500);
  EXPECT_EQ(item->EditorPath(), "items/potion");
}

TEST(BuffItemTemplateTest, BuffCopyHasNoEnergyChangeOnAnyKeyFrame) {
  // The source must have energy set for the null checks on the copy to mean anything; the hit
  // frame is checked for that below.
  auto src = testing::FullBuffTemplate();
  auto copy = src->Clone();
  EXPECT_EQ(copy->HitKeyFrame->Energy, nullptr);
  EXPECT_EQ(copy->EndKeyFrame->Energy, nullptr);
  for (const auto& k : *copy->KeyFrames) EXPECT_EQ(k->Energy, nullptr);
  // The source keeps its own.
  EXPECT_NE(src->HitKeyFrame->Energy, nullptr);
  // A null list is passed through as null, not turned into an empty one.
  EXPECT_EQ(BuffTemplate::KeyFrame::CloneList(nullptr), nullptr);
}

TEST(BuffItemTemplateTest, BuffCopyHasOwnCollectionsOfTheSameValues) {
  auto src = testing::SampleBuffTemplate();
  auto copy = src->Clone();
  // Different pointers with equal contents: the copy can be changed without touching the source.
  ASSERT_NE(copy->UnitKeepSkillsID, src->UnitKeepSkillsID);
  EXPECT_EQ(copy->UnitKeepSkillsID->Count(), 2);
  EXPECT_EQ((*copy->UnitKeepSkillsID)[1], 302);
  ASSERT_NE(copy->Attributes, src->Attributes);
  EXPECT_EQ((*copy->Attributes)[2], "bc");
  EXPECT_EQ(copy->EditorPath(), "buffs/poison");

  // Clears the source after the first copy was checked, so a second Clone shows that null
  // collections stay null.
  src->UnitKeepSkillsID = nullptr;
  src->Attributes = nullptr;
  src->UnitSkills = nullptr;
  auto bare = src->Clone();
  EXPECT_EQ(bare->UnitKeepSkillsID, nullptr);
  EXPECT_EQ(bare->Attributes, nullptr);
  EXPECT_EQ(bare->UnitSkills, nullptr);
}

TEST(BuffItemTemplateTest, ItemCopyDropsShopFlagsAndKeepsNoneLists) {
  auto src = testing::FullItemTemplate();
  // One list null and the other filled, so the copy has to treat each by itself.
  src->UseBuffs = nullptr;
  auto copy = std::dynamic_pointer_cast<ItemTemplate>(src->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->BuyCostMoney);
  EXPECT_FALSE(copy->SellGotMoney);
  EXPECT_EQ(copy->UseBuffs, nullptr);
  ASSERT_NE(copy->EquipBuffs, nullptr);
  // The serial number comes along with the copy, so the buff can still be identified by it.
  EXPECT_EQ((*copy->EquipBuffs)[0]->SerialNumber(), 1327u);
}

TEST(BuffItemTemplateTest, TextForms) {
  EXPECT_EQ(testing::SampleBuffTemplate()->ToString(), "中毒(501)");
  EXPECT_EQ(testing::SampleBuffKeyFrame()->ToString(), "Frame: @500");
  EXPECT_EQ(testing::SampleItemTemplate()->ToString(), "药水(806)");
  // An unset name prints as nothing, leaving the default ID in brackets.
  EXPECT_EQ(ItemTemplate().ToString(), "(0)");
}

}  // namespace
}  // namespace CommonAI::Zone
