/*
 * Checks a unit's battle report in its byte and text forms and the statistics objects that fill
 * it. Sample reports are serialised, compared with golden bytes, read back and serialised again,
 * so a change in field order or width shows up as a mismatch. The statistics tests feed hits,
 * blocks, cures, kills and mana gains straight into the counters and look at the totals and the
 * per-unit entries. The last test reads the report through a live unit to show when its head is
 * filled in.
 */
#include "battle_rules/scenes/halvo_unit_report.h"

#include <gtest/gtest.h>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/test_streams.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/statistics.h"
#include "battle_rules/tests/kit/battle_record_samples.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "zone/formula/attack_source.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Formula::AttackSource;
using CommonLang::New;
using CommonLang::Ref;
using Testing::FullSampleReport;
using Testing::EmptySampleReport;
using Testing::RecordGolden;

// Produces the short digest form through SimpleOutput, whereas the wire tests go through
// Testing::ExtBytes.
std::vector<uint8_t> SimpleBytes(const HalvoUnitReport& report) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, nullptr);
  report.SimpleOutput(out);
  return CommonLang::testing::BytesOf(buffer);
}

TEST(UnitReportTest, SimpleOutputIsTheFortyByteDigestUnit) {
  auto full = FullSampleReport();
  // The size is checked apart from the content so that a wrong length is reported as such.
  EXPECT_EQ(SimpleBytes(*full).size(), 40u);
  EXPECT_EQ(SimpleBytes(*full), RecordGolden("simple_output"));
  // Nothing dealt, taken or cured: three zero totals after the head.
  EXPECT_EQ(SimpleBytes(*EmptySampleReport()), RecordGolden("simple_output_empty"));
}

TEST(UnitReportTest, WireFormatMatchesTheGoldenBytes) {
  struct Case {
    const char* golden;
    Ref<HalvoUnitReport> report;
  };
  for (const Case& c : {Case{"report_empty", EmptySampleReport()},
                        Case{"report_full", FullSampleReport()}}) {
    SCOPED_TRACE(c.golden);
    const std::vector<uint8_t> expected = RecordGolden(c.golden);
    EXPECT_EQ(Testing::ExtBytes(c.report), expected);
    auto read = std::dynamic_pointer_cast<HalvoUnitReport>(Testing::ReadExtBytes(expected));
    // The cast gives null if the bytes were read as some other type, and the next line needs a
    // real report.
    ASSERT_NE(read, nullptr);
    // Writing the report again after reading it catches any field the reader drops, without naming
    // the fields one by one.
    EXPECT_EQ(Testing::ExtBytes(read), expected);
  }
}

TEST(UnitReportTest, AnEmptyReportEndsWithAWordReportCountOfZero) {
  const std::vector<uint8_t> bytes = Testing::ExtBytes(EmptySampleReport());
  // Guards the iterator arithmetic below, since end() - 4 on a shorter vector would be undefined.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(UnitReportTest, ReadingKeepsEveryBattleLogKind) {
  auto read = std::dynamic_pointer_cast<HalvoUnitReport>(
      Testing::ReadExtBytes(RecordGolden("report_full")));
  ASSERT_NE(read, nullptr);
  // The indexed reads below need these entries, so a wrong count stops the test here.
  ASSERT_EQ(read->WordReportList->Count(), 6);
  // The casts show that each of these records came back as its own class and not as a common base.
  EXPECT_NE(std::dynamic_pointer_cast<BlockedSkillWR>((*read->WordReportList)[2]), nullptr);
  auto buff = std::dynamic_pointer_cast<AddBuffWR>((*read->WordReportList)[3]);
  ASSERT_NE(buff, nullptr);
  // A negative value must survive the round trip, so the field has to be read as signed.
  EXPECT_EQ(buff->buffEffectValue, -25);
  auto entry = (*read->HittedDamage->unitList)[1];
  EXPECT_EQ(entry->CritDamage, 300);
  EXPECT_EQ(entry->blockCount, 1);
}

TEST(UnitReportTest, TextForms) {
  auto r = New<HalvoUnitReport>();
  r->Init(1001, 2, 5000, 6000);
  r->remainHP = 4200;
  r->Cure->total = 300;
  auto healed = New<StatisticUnit>();
  healed->index = 2;
  healed->data = 300;
  healed->templateID = 1001;
  r->Cure->unitList->Add(healed);
  r->AttackDamage->total = 1500;
  r->AttackDamage->killCount = 1;
  // The arguments are index, data, template id, enemy flag, critical count, critical damage and
  // block count. The first four do not appear in the report's text below, which prints just the
  // last three for this entry.
  r->AttackDamage->unitList->Add(Testing::DamageEntry(4, 1500, 2001, true, 1, 900, 2));
  // Set to a value other than zero so that its absence from the report's text means something.
  r->MPRecover->total = 7;

  // The digest text stops at the head. The cure and damage filled in above leave no trace, so two
  // reports that differ only in those give the same string.
  EXPECT_EQ(r->ToMd5String().view(),
            " index = 2 templateID = 1001 initHP = 5000 maxHP = 6000 remainHP = 4200");
  // A damage entry prints only its own counters; MP is not part of it.
  EXPECT_EQ(r->ToString().view(),
            " index = 2 templateID = 1001 initHP = 5000 maxHP = 6000 remainHP = 4200"
            " cure =  total = 300 index = 2 data = 300 templateID = 1001 isEnemy = False"
            " AttackDamage =  total = 1500 killCount = 1 critCount = 1 CritDamage = 900"
            " blockCount = 2 HittedDamage =  total = 0 killCount = 0");
  // The total prints as 7 beside fields that are all 0: the text shows the stored values and does
  // not add them up.
  EXPECT_EQ(r->MPRecover->ToString().view(),
            " total = 7 launchSkill = 0 hitted = 0 skillEffect = 0 killReward = 0 stage = 0");
  // The qualified call bypasses virtual dispatch and so prints the base fields, which the damage
  // entry's own ToString leaves out.
  EXPECT_EQ(Testing::DamageEntry(1, 2, 3, true, 0, 0, 0)->StatisticUnit::ToString().view(),
            " index = 1 data = 2 templateID = 3 isEnemy = True");
}

class StatisticTest : public ::testing::Test {
 protected:
  void TearDown() override { scene->Dispose(); }

  Ref<Testing::GameUnitScene> scene = New<Testing::GameUnitScene>();
};

TEST_F(StatisticTest, HitsOnOneTargetShareAnEntryAndCountTheCriticalOne) {
  // The first argument becomes the entry's template id and the last its formation index, as the
  // checks on 2001 and 4 below show.
  auto* target = scene->AddGameUnit(2001, 1, 4);
  ASSERT_NE(target, nullptr);
  StatisticDamage damage;
  AttackSource plain;
  AttackSource critical;
  critical.OutIsCritical = true;
  damage.Statistic(*target, plain, 100, true);
  // Both hits add to the amount, 100 + 50 = 150, but only this one adds to the critical count and
  // critical damage.
  damage.Statistic(*target, critical, 50, true);
  EXPECT_EQ(damage.total, 150);
  ASSERT_EQ(damage.unitList->Count(), 1);
  const auto& entry = (*damage.unitList)[0];
  EXPECT_EQ(entry->index, 4);
  EXPECT_EQ(entry->templateID, 2001);
  EXPECT_EQ(entry->data, 150);
  EXPECT_EQ(entry->critCount, 1);
  EXPECT_EQ(entry->CritDamage, 50);
}

TEST_F(StatisticTest, TargetsWithTheSameFormationIndexShareTheFirstOnesEntry) {
  auto* first = scene->AddGameUnit(2001, 1, 3);
  auto* second = scene->AddGameUnit(2002, 0, 3);
  auto* other = scene->AddGameUnit(2003, 1, 5);
  StatisticDamage damage;
  AttackSource source;
  damage.Statistic(*first, source, 10, true);
  // Entries are matched by formation index alone. This unit has another template and side but also
  // index 3, so its 20 joins the first 10, and the entry keeps template 2001 and the enemy flag it
  // was created with.
  damage.Statistic(*second, source, 20, false);
  // A block creates the entry when the unit has none yet, which is why one with data 0 exists
  // below.
  damage.StatisticBlock(*other, true);
  ASSERT_EQ(damage.unitList->Count(), 2);
  const auto& shared = (*damage.unitList)[0];
  EXPECT_EQ(shared->data, 30);
  EXPECT_EQ(shared->templateID, 2001);
  EXPECT_TRUE(shared->isEnemy);
  // A block is counted in its entry, not in the total.
  EXPECT_EQ((*damage.unitList)[1]->blockCount, 1);
  EXPECT_EQ((*damage.unitList)[1]->data, 0);
  EXPECT_EQ(damage.total, 30);
}

TEST_F(StatisticTest, CureIsKeyedByTheHealersIndexAndOtherUnitsCountAsSlotZero) {
  auto* healer = scene->AddGameUnit(1001, 0, 2);
  StatisticCure cure;
  cure.Statistic(*healer, 40, false);
  cure.Statistic(*healer, 60, false);
  // Must be set before the next unit is added, so that it is an engine unit with no formation
  // index of its own. Its cure of 5 is then filed under index 0, and the total is 40 + 60 + 5 =
  // 105.
  scene->plainUnits = true;
  auto* engineUnit = scene->AddUnit(CommonAI::Zone::testing::UnitBuilder(3001).HP(10), "e", 1, 1,
                                    0, 0, 0);
  ASSERT_NE(engineUnit, nullptr);
  cure.Statistic(*engineUnit, 5, true);
  EXPECT_EQ(cure.total, 105);
  ASSERT_EQ(cure.unitList->Count(), 2);
  EXPECT_EQ((*cure.unitList)[0]->data, 100);
  EXPECT_EQ((*cure.unitList)[1]->index, 0);
  EXPECT_EQ((*cure.unitList)[1]->templateID, 3001);
}

TEST_F(StatisticTest, KillCounts) {
  StatisticDamage damage;
  for (int32_t templateId : {7, 7, 9}) damage.StatisticKill(*scene->AddGameUnit(templateId, 1, 0));
  EXPECT_EQ(damage.killCount, 3);
  EXPECT_EQ(damage.StatisticKillUnitCount(7), 2);
  EXPECT_EQ(damage.StatisticKillUnitCount(8), 0);
  CommonLang::List<int32_t> wanted{9, 11};
  CommonLang::List<int32_t> none;
  // Template 9 was killed once and 11 never, so the list adds up to 1. An empty or null list gives
  // 0.
  EXPECT_EQ(damage.StatisticKillMoreUnitCount(&wanted), 1);
  EXPECT_EQ(damage.StatisticKillMoreUnitCount(&none), 0);
  EXPECT_EQ(damage.StatisticKillMoreUnitCount(nullptr), 0);
  EXPECT_EQ(StatisticDamage().StatisticKillMoreUnitCount(&wanted), 0);
}

TEST(StatisticMPRecoverTest, EachTypeFeedsTheTotalAndItsOwnFieldOnly) {
  StatisticMPRecover mp;
  mp.Statistic(30, MPRecoverType::BigSkill);
  EXPECT_EQ(mp.total, 30);
  // BigSkill has no field of its own, so its 30 shows up in the total alone.
  EXPECT_EQ(mp.launchSkill + mp.hitted + mp.skillEffect + mp.killReward + mp.stage, 0);
  mp.Statistic(1, MPRecoverType::LaunchSkill);
  mp.Statistic(2, MPRecoverType::Hitted);
  mp.Statistic(3, MPRecoverType::SkillEffect);
  mp.Statistic(4, MPRecoverType::KillReward);
  mp.Statistic(5, MPRecoverType::Stage);
  mp.Statistic(6, MPRecoverType::Buff);
  // A value outside the known types is still added to the total. The sum is 30 + 1 + 2 + 3 + 4 + 5
  // + 6 + 7 = 58, of which 30, 6 and 7 have no field.
  mp.Statistic(7, static_cast<MPRecoverType>(42));
  EXPECT_EQ(mp.total, 58);
  EXPECT_EQ(mp.launchSkill, 1);
  EXPECT_EQ(mp.hitted, 2);
  EXPECT_EQ(mp.skillEffect, 3);
  EXPECT_EQ(mp.killReward, 4);
  EXPECT_EQ(mp.stage, 5);
}

TEST_F(StatisticTest, AGameUnitsReportIsFilledOnItsFirstReadOnly) {
  auto* unit = scene->AddGameUnit(1001, 1, 0, "Ari");
  unit->FormationIndex(3);
  // The first read takes a snapshot of the head. The index was changed from 0 to 3 before it and
  // shows as 3; the change to 4 and the extra 50 hit points come later and are not picked up.
  const auto& report = unit->ReportData();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->templateID, 1001);
  EXPECT_EQ(report->index, 3);
  EXPECT_EQ(report->initHP, unit->UnitVirtual()->Prop->InitHP);
  EXPECT_EQ(report->maxHP, unit->UnitVirtual()->Prop->MaxHP);
  EXPECT_EQ(report->WordReportList->Count(), 0);
  unit->FormationIndex(4);
  unit->UnitVirtual()->Prop->MaxHP += 50;
  EXPECT_EQ(unit->ReportData()->index, 3);
  EXPECT_NE(unit->ReportData()->maxHP, unit->UnitVirtual()->Prop->MaxHP);
  EXPECT_EQ(unit->DesName.view(), "敌方Ari(" + std::to_string(unit->ID()) + ")");
  EXPECT_FALSE(unit->IsSkillChange);
}

}  // namespace
}  // namespace HalvoCommon
