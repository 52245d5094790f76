/*
 * Builds unit reports with fixed field values and turns records into bytes and back, so tests can
 * compare both directions with stored bytes. ExtBytes and ReadExtBytes use the same codec, which
 * lets a type id written by one be resolved by the other. The sample values and the order of list
 * entries are part of the expected bytes, so a change here needs the same change in the generator
 * and its fixture.
 */
#pragma once

// Sample unit reports shared by the report and message tests, with the
// values testdata/gen/battle_records.py writes for them, and helpers that
// write and read records through the shared message registry.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/list.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "zone/data/template_manager.h"

namespace HalvoCommon::Testing {

using CommonLang::New;
using CommonLang::Ref;

// The name is the key of one entry in the fixture file.
inline std::vector<uint8_t> RecordGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("battle/records.hex", name);
}

// PutExt of the record: its type id, then its fields.
inline std::vector<uint8_t> ExtBytes(const Ref<CommonLang::Object>& record) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  out.PutExt(std::dynamic_pointer_cast<CommonLang::IExternalizable>(record));
  return CommonLang::testing::BytesOf(buffer);
}

// GetExtAny over bytes that it must use up.
inline Ref<CommonLang::Object> ReadExtBytes(const std::vector<uint8_t>& bytes) {
  // The braces matter: with parentheses this line would declare a function instead of a stream.
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  Ref<CommonLang::Object> out = in.GetExtAny();
  // A non-fatal check, since the fatal GoogleTest macros cannot be used in a function that returns
  // a value. The record is still returned when bytes are left over.
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the record";
  return out;
}

// The neighbouring integer arguments convert silently into one another, so a swapped pair
// compiles; keep to the order index, data, template.
inline Ref<StatisticUnitDamage> DamageEntry(int32_t index, int64_t data, int32_t templateID,
                                            bool isEnemy, int32_t critCount, int64_t critDamage,
                                            int32_t blockCount) {
  auto e = New<StatisticUnitDamage>();
  e->index = index;
  e->data = data;
  e->templateID = templateID;
  e->isEnemy = isEnemy;
  e->critCount = critCount;
  e->CritDamage = critDamage;
  e->blockCount = blockCount;
  return e;
}

// Index 5, template 1002, HP 1000 of 1200, 777 left, no statistics.
inline Ref<HalvoUnitReport> EmptySampleReport() {
  auto r = New<HalvoUnitReport>();
  r->Init(1002, 5, 1000, 1200);
  // Init takes no remaining HP, so it is set separately.
  r->remainHP = 777;
  return r;
}

// Every statistic filled and one battle-log record of each kind.
inline Ref<HalvoUnitReport> FullSampleReport() {
  auto r = New<HalvoUnitReport>();
  r->Init(1001, 2, 5000, 6000);
  r->remainHP = 4200;
  r->Cure->total = 300;
  // The healed unit is the report's own, with the same index 2 and template 1001, and its 300
  // makes up the whole total.
  auto healed = New<StatisticUnit>();
  healed->index = 2;
  healed->data = 300;
  healed->templateID = 1001;
  r->Cure->unitList->Add(healed);
  r->AttackDamage->total = 1500;
  r->AttackDamage->killCount = 1;
  r->AttackDamage->unitList->Add(DamageEntry(4, 1500, 2001, true, 1, 900, 2));
  // Totals are assigned by hand and not summed from the list; here 800 matches the entries of 500
  // and 300.
  r->HittedDamage->total = 800;
  r->HittedDamage->unitList->Add(DamageEntry(1, 500, 2002, true, 0, 0, 0));
  r->HittedDamage->unitList->Add(DamageEntry(3, 300, 2003, true, 1, 300, 1));
  r->MPRecover->total = 1230;
  r->MPRecover->launchSkill = 100;
  r->MPRecover->hitted = 200;
  r->MPRecover->skillEffect = 300;
  r->MPRecover->killReward = 400;
  r->MPRecover->stage = 30;

  // The base class itself is logged as a kind of its own, next to the five derived ones.
  auto plain = New<WordReport>();
  plain->timeMS = 10;
  auto launch = New<LaunchSkillWR>();
  launch->timeMS = 33;
  launch->skillID = 7001;
  auto blocked = New<BlockedSkillWR>();
  blocked->timeMS = 66;
  blocked->blockedSkillID = 7002;
  blocked->senderID = 12;
  blocked->fromSkillID = 7003;
  blocked->isEnemy = true;
  auto buff = New<AddBuffWR>();
  buff->timeMS = 99;
  buff->senderID = 13;
  buff->fromSkillID = 7004;
  buff->buffID = 8001;
  // Negative, so that the sign has to survive writing and reading.
  buff->buffEffectValue = -25;
  auto kill = New<KillWR>();
  kill->timeMS = 132;
  kill->killedID = 14;
  kill->killMP = 200;
  kill->isEnemy = true;
  auto killed = New<KilledWR>();
  killed->timeMS = 165;
  killed->killerID = 15;
  killed->isEnemy = true;
  // The explicit element type converts the differently typed refs to the base type. They are added
  // in rising timeMS, from 10 to 165.
  for (const Ref<WordReport>& w : std::initializer_list<Ref<WordReport>>{
           plain, launch, blocked, buff, kill, killed})
    r->WordReportList->Add(w);
  return r;
}

}  // namespace HalvoCommon::Testing
