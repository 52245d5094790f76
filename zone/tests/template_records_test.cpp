/*
 * Checks the record types with prepared samples, whose serial numbers are fixed, and with records
 * built on the spot. Clones are compared by reference to show that nested records are new objects,
 * and by serial to show that a copied entry keeps its number. Serials of fresh records depend on
 * what ran before in the process, so those tests compare them by order or inequality and not by
 * value.
 */
#include "zone/data/template_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Object;
using testing::DecodeExt;
using testing::EncodeExt;
using testing::XmlText;

TEST(TemplateRecordsTest, NestedRecordsOfClonesAreOwnCopies) {
  auto summon = testing::SampleSummonUnit();
  auto summonCopy = summon->CloneSummonUnit();
  EXPECT_NE(summonCopy->Effect, summon->Effect);
  EXPECT_NE(summonCopy->BindBuffList, summon->BindBuffList);
  // A new list could still hold the source's entries, so the entry itself is compared as well.
  EXPECT_NE((*summonCopy->BindBuffList)[0], (*summon->BindBuffList)[0]);
  // The exact number shows that cloning copies the serial; an entry that drew a new one would not
  // land on a fixed value.
  EXPECT_EQ((*summonCopy->BindBuffList)[1]->SerialNumber(), 1114u);

  auto blink = testing::SampleBlinkMove();
  // EXPECT_NE fails on two null references, so the target effect is filled in before the clone is
  // made.
  blink->TargetEffect = testing::EffectNamed(1120, "fx/t");
  auto blinkCopy = blink->CloneBlinkMove();
  EXPECT_NE(blinkCopy->BeginEffect, blink->BeginEffect);
  EXPECT_NE(blinkCopy->TargetEffect, blink->TargetEffect);

  auto drops = testing::SampleDropItemList();
  auto dropsCopy = drops->CloneDropItemList();
  EXPECT_EQ(dropsCopy->SerialNumber(), 1109u);
  ASSERT_EQ(dropsCopy->DropItems->Count(), 2);
  EXPECT_NE((*dropsCopy->DropItems)[0], (*drops->DropItems)[0]);
  EXPECT_EQ((*dropsCopy->DropItems)[0]->SerialNumber(), 1110u);
  EXPECT_EQ((*dropsCopy->DropItems)[1]->SerialNumber(), 1111u);

  // A null drop list stays null in the clone. SummonUnit differs: its clone turns a null buff list
  // into an empty one, as the next test shows.
  drops->DropItems = nullptr;
  EXPECT_EQ(drops->CloneDropItemList()->DropItems, nullptr);
}

TEST(TemplateRecordsTest, SummonWithoutBuffListReadsNoneAndClonesEmpty) {
  auto back = DecodeExt<SummonUnit>(testing::RecordGolden("summon_unit_no_list"));
  // The constructor taking a template id does make a list, so null here records that the data had
  // none.
  EXPECT_EQ(back->BindBuffList, nullptr);
  auto copy = back->CloneSummonUnit();
  ASSERT_NE(copy->BindBuffList, nullptr);
  EXPECT_EQ(copy->BindBuffList->Count(), 0);
  // A grant on a record without a list starts one.
  back->AddBindBuff(77);
  ASSERT_EQ(back->BindBuffList->Count(), 1);
}

TEST(TemplateRecordsTest, AddBindBuffAppendsFullChanceGrantsWithNewSerials) {
  // The unit is made first, then grant 11, then grant 12, so their serials must rise in that
  // order.
  SummonUnit s(3001);
  EXPECT_EQ(s.UnitTemplateID, 3001);
  ASSERT_NE(s.BindBuffList, nullptr);
  s.AddBindBuff(11);
  s.AddBindBuff(12);
  ASSERT_EQ(s.BindBuffList->Count(), 2);
  const LaunchBuff& first = *(*s.BindBuffList)[0];
  const LaunchBuff& second = *(*s.BindBuffList)[1];
  EXPECT_EQ(first.BuffID, 11);
  EXPECT_EQ(first.LaunchPercent, 100.0f);
  EXPECT_EQ(second.BuffID, 12);
  EXPECT_GT(second.SerialNumber(), first.SerialNumber());
  EXPECT_GT(first.SerialNumber(), s.SerialNumber());
}

// Records made on different threads never share a serial, and a serial
// read from data puts every record made after it above it, on the thread
// that read it too (whatever serials that thread had in hand).
TEST(TemplateRecordsTest, SerialsStayUniqueAcrossThreadsAndAboveOnesReadFromData) {
  // Made before the other thread starts, so this thread has already drawn from its serials when
  // the others draw theirs.
  LaunchBuff mine(1);
  std::vector<uint32_t> theirs;
  std::thread([&] {
    // The serial is copied out of a temporary record, and join ends the thread before the vector
    // is read, so no lock is needed.
    for (int i = 0; i < 3; ++i) theirs.push_back(LaunchBuff(2).SerialNumber());
  }).join();
  for (const uint32_t sn : theirs) EXPECT_NE(sn, mine.SerialNumber());
  LaunchBuff read(3);
  // Setting a serial must also move the source of new serials. If mine is 40, this record becomes
  // 50, and the next one made here must exceed 50 even though 41 would still be unused.
  read.SerialNumber(mine.SerialNumber() + 10);
  LaunchBuff after(4);
  EXPECT_GT(after.SerialNumber(), read.SerialNumber());
  uint32_t afterThere = 0;
  std::thread([&] { afterThere = LaunchBuff(5).SerialNumber(); }).join();
  EXPECT_GT(afterThere, read.SerialNumber());
}

TEST(TemplateRecordsTest, ExtraConstructorsSetTheirFieldOnTopOfDefaults) {
  LaunchBuff buff(5);
  EXPECT_EQ(buff.BuffID, 5);
  EXPECT_EQ(buff.LaunchPercent, 100.0f);
  DropItem drop(6, 7.5f);
  EXPECT_EQ(drop.ItemTemplateID, 6);
  EXPECT_EQ(drop.DropPercent, 7.5f);
  EXPECT_EQ(drop.DropCount, 1);
  EXPECT_EQ(UseItem(8).ItemTemplateID, 8);
  LaunchTrigger trigger(9);
  EXPECT_EQ(trigger.TriggerTemplateID, 9);
  EXPECT_TRUE(trigger.Active);
  EXPECT_GT(trigger.SerialNumber(), drop.SerialNumber());
}

TEST(TemplateRecordsTest, DerivedFlags) {
  SummonUnit s;
  EXPECT_FALSE(s.IsAround());
  EXPECT_TRUE(s.IsRoundRandom());
  // Each function sets one flag on a fresh unit, so every flag is shown to be enough alone.
  const std::function<void(SummonUnit&)> placements[] = {
      [](SummonUnit& u) { u.IsAroundLauncher = true; },
      [](SummonUnit& u) { u.IsAroundTarget = true; },
      [](SummonUnit& u) { u.IsAroundSpellLauncher = true; },
  };
  for (const auto& set : placements) {
    SummonUnit u;
    set(u);
    EXPECT_TRUE(u.IsAround());
  }

  StartMove m;
  EXPECT_FALSE(m.HasFly());
  EXPECT_FALSE(m.IsMoveToTarget());
  // A negative vertical speed counts as flying too, so a test for values above zero would not do.
  m.ZSpeedSEC = -0.5f;
  m.MoveToTarget = true;
  EXPECT_TRUE(m.HasFly());
  EXPECT_TRUE(m.IsMoveToTarget());
}

TEST(TemplateRecordsTest, TextForms) {
  const struct {
    Ref<Object> record;
    const char* text;
  } cases[] = {
      {testing::SampleLaunchBuff(), "触发BUFF:501"},
      {testing::SampleSummonUnit(), "召唤单位:2001 数量:3"},
      {testing::SampleBlinkMove(), "闪现移动"},
      {testing::SampleStartMove(), "移动速度:12.5(每秒) 持续:750(毫秒)"},
      {CommonLang::New<StartMove>(), "移动速度:10(每秒) 持续:500(毫秒)"},
      {testing::SampleDropItem(), "道具掉落:801 掉率:12.5%"},
      {testing::SampleDropItemList(), "道具掉落:2个物品中的一个"},
      {testing::SampleUseItem(), "使用道具:804"},
      {testing::SampleLaunchTrigger(), "单位触发:901"},
      {testing::SampleInventoryItem(), "携带道具:805x12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.record->ToString(), c.text);
}

TEST(TemplateRecordsTest, ListClonesCopyEachEntry) {
  EXPECT_EQ(DropItemList::CloneList(nullptr), nullptr);
  EXPECT_EQ(LaunchTrigger::CloneList(nullptr), nullptr);
  EXPECT_EQ(InventoryItem::CloneList(nullptr), nullptr);

  auto triggers = CommonLang::New<List<Ref<LaunchTrigger>>>();
  triggers->Add(testing::SampleLaunchTrigger());
  auto triggerCopies = LaunchTrigger::CloneList(triggers);
  ASSERT_EQ(triggerCopies->Count(), 1);
  EXPECT_NE((*triggerCopies)[0], (*triggers)[0]);
  EXPECT_EQ((*triggerCopies)[0]->SerialNumber(), 1113u);

  auto items = CommonLang::New<List<Ref<InventoryItem>>>();
  items->Add(testing::SampleInventoryItem());
  // Comparing the XML text covers the whole record at once, not just its serial.
  EXPECT_EQ(XmlText((*InventoryItem::CloneList(items))[0]), XmlText((*items)[0]));

  auto lists = CommonLang::New<List<Ref<DropItemList>>>();
  lists->Add(testing::SampleDropItemList());
  // Goes two levels down: cloning the outer list must also clone each record's own drops, with
  // their serials kept.
  EXPECT_EQ((*(*DropItemList::CloneList(lists))[0]->DropItems)[1]->SerialNumber(), 1111u);
}

}  // namespace
}  // namespace CommonAI::Zone
