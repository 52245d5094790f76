/*
 * Checks the unit events at both ends of the wire: constructors and setters that derive flag bits
 * from their arguments, EncodeFrame refusing events whose flags promise values they lack, and
 * DecodeAs rebuilding events from frames. UnitMessageCatalog supplies the skills, attacks and
 * effects, and its template manager goes into reading and writing alike. Passing an empty manager
 * instead plays a receiver that knows no records. Decoding starts from named golden frames, not
 * from a fresh encoding, so a reader mistake can't hide behind a matching writer mistake.
 */
#include "zone/messages/unit_events.h"

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "zone/tests/unit_message_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Array;
using CommonLang::New;
using testing::DecodeAs;
using testing::EncodeFrame;
using testing::UnitMessageCatalog;
using testing::UnitMessageGolden;

// An empty list gives an array of length 0, which is not the null that the cases below use for "no
// times".
Ref<Array<int32_t>> Times(std::initializer_list<int32_t> values) {
  auto a = New<Array<int32_t>>(static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (const int32_t v : values) (*a)[i++] = v;
  return a;
}

TEST(UnitFieldChangedEventTest, ConstructorKeepsTheLow16BitsOfTheMask) {
  // 0x1FFFF has bit 16 set; cutting it off leaves 0xFFFF, which MASK_ALL must equal.
  EXPECT_EQ(UnitFieldChangedEvent(1, 0x1FFFF).mask, UnitFieldChangedEvent::MASK_ALL);
  EXPECT_EQ(UnitFieldChangedEvent(1, 0x10021).mask, 0x0021u);
}

TEST(UnitFieldChangedEventTest, UnmarkedFieldsKeepTheirValuesOnReading) {
  const UnitMessageCatalog c;
  auto e = DecodeAs<UnitFieldChangedEvent>(UnitMessageGolden("field_changed_hp_sp"), *c.templates);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->mask, 0x0021u);
  // This value needs more than 32 bits, so a narrower read would change it.
  EXPECT_EQ(e->currentHP, 123456789012);
  EXPECT_EQ(e->currentSP, -5);
  // The frame marks bits 0 and 5 alone (0x0021); the reader must not touch the other fields.
  EXPECT_EQ(e->currentMP, 0);
  EXPECT_EQ(e->currentSpeed, 0.0f);
}

// Bit 3 is decided against the writer's copy of the skill.
TEST(UnitLaunchSkillEventTest, BeforeWriteMarksTimesThatDifferFromTheTemplate) {
  struct Case {
    const char* name;
    bool single;
    Ref<Array<int32_t>> times;
    bool changed;
  };
  // The templates hold 300, 400, 500 and 350. No array counts as unchanged, while a shorter one
  // counts as changed although its entries match as far as they go.
  const Case cases[] = {
      {"multi, none", false, nullptr, false},
      {"multi, template times", false, Times({300, 400, 500}), false},
      {"multi, one changed", false, Times({300, 401, 500}), true},
      {"multi, shorter", false, Times({300, 400}), true},
      {"single, template time", true, Times({350}), false},
      {"single, changed", true, Times({351}), true},
      {"single, none", true, nullptr, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const UnitMessageCatalog c;
    UnitLaunchSkillEvent e(12, k.single ? *c.single : *c.multi, 1, 1.0f, 0, false, nullptr, 0);
    // Starting from the opposite answer catches a BeforeWrite that can set the bit but not clear
    // it, or the reverse.
    e.IsActionTimeChanged(!k.changed);  // a stale bit is overwritten
    e.action_time_array(k.times);
    e.BeforeWrite(*c.templates);
    EXPECT_EQ(e.IsActionTimeChanged(), k.changed);
  }
}

TEST(UnitLaunchSkillEventTest, ConstructorSetsFlagsAndTimesFromTheTemplate) {
  const UnitMessageCatalog c;
  const UnitLaunchSkillEvent multi(12, *c.multi, 2, 1.0f, 1000, true, nullptr, 0);
  EXPECT_EQ(multi.bitMask().Mask(), 0x10);
  EXPECT_EQ(multi.action_index(), 0);  // only single-action skills keep it
  // The sum of the template's times: 300 + 400 + 500.
  EXPECT_EQ(multi.TotalActionTimeMS(), 1200);
  EXPECT_EQ(multi.ToString(), "LaunchSkill: 2001@0");

  const UnitLaunchSkillEvent single(12, *c.single, 1, 2.0f, 0, false,
                                    New<CommonLang::Vector::Vector2>(1, 2), 9);
  EXPECT_TRUE(single.IsSingleAction());
  EXPECT_TRUE(single.IsActionSpeedUP());
  // A total of 0 still raises the flag, so 0 does not mean "not given".
  EXPECT_TRUE(single.IsChangeTotalCDTime());
  EXPECT_TRUE(single.IsSpellTargetPos());
  EXPECT_TRUE(single.IsTargetObject());
  EXPECT_FALSE(single.IsAutoFocusNearTarget());
  EXPECT_FALSE(single.IsActionTimeChanged());
  ASSERT_NE(single.action_time_array(), nullptr);
  // A single-action event carries the time of its one chosen action, not the whole template array.
  EXPECT_EQ(single.action_time_array()->Length(), 1);
  EXPECT_EQ((*single.action_time_array())[0], 350);
  EXPECT_EQ(single.ToString(), "LaunchSkill: 2002@1");

  // Index 1 was accepted for this skill above; 2 lies past its actions and is refused at
  // construction.
  EXPECT_THROW(UnitLaunchSkillEvent(12, *c.single, 2, 1.0f, 0, false, nullptr, 0),
               CommonLang::ArgumentOutOfRangeException);
}

TEST(UnitLaunchSkillEventTest, ReadingLeavesUnsentValuesAtTheirDefaults) {
  const UnitMessageCatalog c;
  auto plain =
      DecodeAs<UnitLaunchSkillEvent>(UnitMessageGolden("launch_skill_plain"), *c.templates);
  ASSERT_NE(plain, nullptr);
  // An unsent speed reads as the neutral 1.0, not as 0.
  EXPECT_EQ(plain->action_speed(), 1.0f);
  EXPECT_EQ(plain->action_time_array(), nullptr);
  EXPECT_EQ(plain->TotalActionTimeMS(), 0);
  EXPECT_EQ(plain->spell_target_pos(), nullptr);
  EXPECT_EQ(plain->target_object_id(), 0u);

  auto single =
      DecodeAs<UnitLaunchSkillEvent>(UnitMessageGolden("launch_skill_single"), *c.templates);
  ASSERT_NE(single, nullptr);
  ASSERT_NE(single->action_time_array(), nullptr);
  EXPECT_EQ(single->action_time_array()->Length(), 1);
  // 360 differs from the template's 350, so the time must come from the frame.
  EXPECT_EQ((*single->action_time_array())[0], 360);
  ASSERT_NE(single->spell_target_pos(), nullptr);
  EXPECT_EQ(single->spell_target_pos()->x, 3.5f);
  EXPECT_EQ(single->TotalCDTimeMS(), -20);
}

TEST(UnitLaunchSkillEventTest, WritingNeedsTheSkillAndTheFlaggedValues) {
  const UnitMessageCatalog c;
  UnitLaunchSkillEvent unknown(12, *c.multi, 0, 1.0f, 1000, false, nullptr, 0);
  // The constructor takes a template, so an unknown id can only be put in afterwards; writing
  // looks the id up and throws.
  unknown.skill_id(9999);
  EXPECT_THROW(EncodeFrame(unknown, *c.templates), CommonLang::KeyNotFoundException);

  UnitLaunchSkillEvent noPos(12, *c.multi, 0, 1.0f, 1000, false, nullptr, 0);
  noPos.IsSpellTargetPos(true);
  EXPECT_THROW(EncodeFrame(noPos, *c.templates), CommonLang::InvalidOperationException);
}

TEST(UnitHitEventTest, SettersKeepFlagsAndRecordsTogether) {
  const UnitMessageCatalog c;
  UnitHitEvent e(20);
  e.effect(c.hitEffect);
  e.SourceAttack(c.hitAttack);
  // 0x48 is 0x08 plus 0x40, one bit from each setter. Clearing the effect below must leave the
  // other bit standing.
  EXPECT_EQ(e.bitMask, 0x48);
  e.effect(nullptr);
  EXPECT_FALSE(e.HasEffect());
  EXPECT_TRUE(e.HasSourceAttack());

  auto given = New<CommonLang::List<Ref<LaunchEffect>>>();
  given->Add(c.castEffect);
  e.TargetEffects(given);
  ASSERT_EQ(e.TargetEffects()->Count(), 1);
  // List and entries are both new objects, so the caller's list is not shared with the event.
  EXPECT_NE(e.TargetEffects(), given);
  EXPECT_NE((*e.TargetEffects())[0], c.castEffect);  // a clone, serial kept
  EXPECT_EQ((*e.TargetEffects())[0]->SerialNumber(), testing::kCastEffectSN);
  e.TargetEffects(nullptr);
  EXPECT_EQ(e.TargetEffects(), nullptr);

  UnitHitEvent flaggedOnly(20);
  flaggedOnly.HasEffect(true);
  EXPECT_THROW(EncodeFrame(flaggedOnly, *c.templates), CommonLang::InvalidOperationException);
}

// A receiver without the records still decodes the event; the references
// are then null and the serials stay as read.
TEST(UnitEventSerialsTest, UnknownSerialsDecodeToNoRecord) {
  TemplateManager empty;
  auto hit = DecodeAs<UnitHitEvent>(UnitMessageGolden("hit_full"), empty);
  ASSERT_NE(hit, nullptr);
  // The flag comes from the frame, the record from the manager: a set flag does not promise a
  // non-null effect().
  EXPECT_TRUE(hit->HasEffect());
  EXPECT_EQ(hit->effect(), nullptr);
  EXPECT_EQ(hit->biteffect_sn, testing::kHitEffectSN);
  EXPECT_EQ(hit->SourceAttack(), nullptr);
  EXPECT_EQ(hit->sourceAttack_sn, testing::kHitAttackSN);

  auto effect = DecodeAs<UnitEffectEvent>(UnitMessageGolden("effect"), empty);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->effect, nullptr);
  EXPECT_EQ(effect->effect_sn, testing::kCastEffectSN);

  auto damage = DecodeAs<UnitDamageEvent>(UnitMessageGolden("damage_knock_down"), empty);
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->Source, nullptr);
  // The damage action is read from the source attack, so without a source there is none.
  EXPECT_FALSE(damage->HasDamageAction());
}

TEST(UnitEventSerialsTest, KnownSerialsResolveToTheCataloguesRecords) {
  const UnitMessageCatalog c;
  auto hit = DecodeAs<UnitHitEvent>(UnitMessageGolden("hit_full"), *c.templates);
  ASSERT_NE(hit, nullptr);
  // Pointer equality: a decoded serial yields the catalogue's own record, not a clone.
  EXPECT_EQ(hit->effect(), c.hitEffect);
  EXPECT_EQ(hit->SourceAttack(), c.hitAttack);
  EXPECT_TRUE(hit->isDead());
  EXPECT_FALSE(hit->isCritical());

  auto damage = DecodeAs<UnitDamageEvent>(UnitMessageGolden("damage_knock_down"), *c.templates);
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->Source, c.knockAttack);
  EXPECT_TRUE(damage->HasDamageAction());
  EXPECT_TRUE(damage->HasKnockDown());
  EXPECT_EQ(damage->TotalTimeMS(), 0);
}

TEST(UnitDamageEventTest, SourceSerialZeroReadsBackWithoutSource) {
  const UnitMessageCatalog c;
  // The full catalogue is passed here, so the null source comes from serial 0 and not from a
  // missing record.
  auto damage = DecodeAs<UnitDamageEvent>(UnitMessageGolden("damage_no_source"), *c.templates);
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->Source, nullptr);
  EXPECT_FALSE(damage->HasDamageAction());
  EXPECT_EQ(damage->DamageTimeMS, 100);
}

TEST(UnitDamageEventTest, ConstructorFlagsOnlyTheValuesThatMatter) {
  const UnitMessageCatalog c;
  const UnitDamageEvent e(20, 0, 250, 0.0f, -9.8f, -1.0f, false, c.hitAttack);
  // 0x30 is two bits, 0x10 and 0x20; the values given as 0 raise none.
  EXPECT_EQ(e.mask.Mask(), 0x30);  // move time and gravity; a limit below 0 is none
  EXPECT_EQ(e.TotalTimeMS(), 250);
  EXPECT_FALSE(e.HasDamageAction());  // the attack names no damage action
}

}  // namespace
}  // namespace CommonAI::Zone
