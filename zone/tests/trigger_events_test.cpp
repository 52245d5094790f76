// Unit trigger events: binary forms against the generator's bytes, the
// decoded HP threshold, editor texts, the tests against a unit and the
// draws their rolls make, clones and the class annotations.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/binding/property_util.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/tests/unit_samples.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Object;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using testing::UnitGolden;

// A unit (200 hit points) whose random source the test sets.
class TriggerUnit : public InstanceUnit {
 public:
  // The unit starts at 200 of 200 hit points, so a test that needs other figures sets them itself.
  TriggerUnit(CreateKey key, InstanceZone& zone, Ref<CommonLang::Random> random)
      : InstanceUnit(key, zone, Zone::testing::UnitBuilder().HP(200).Build(), "u", 1, 1) {
    // Replaces the random source once the base constructor is done, so a roll made by an event's
    // Trigger draws from the scripted source that the fixture holds and can inspect.
    mParentRandom = std::move(random);
  }
};

// Members are initialised in declaration order, and that order matters here: Create needs both the
// zone and the random source, and the plain reference at the end needs the finished unit.
class TriggerEventsTest : public ::testing::Test {
 protected:
  Ref<InstanceZone> zone = Instance::MakeTestZone();
  Ref<ScriptedRandom> random = CommonLang::New<ScriptedRandom>();
  Ref<TriggerUnit> unitRef = InstanceUnit::Create<TriggerUnit>(*zone, random);
  // Stays valid only while unitRef keeps its object, so unitRef must not be reassigned in a test.
  TriggerUnit& unit = *unitRef;
};

// The name is both the key of the golden bytes and the label in a failure trace. The factory is
// called inside the test body, so the static table itself holds no events.
struct EventCase {
  const char* name;
  std::function<Ref<BaseTriggerEvent>()> make;
};

// T is deduced from the sample function, and the cast compiles only if T is related to
// BaseTriggerEvent. Wrapping brings samples with different return types into one table.
template <class T>
std::function<Ref<BaseTriggerEvent>()> Make(Ref<T> (*f)()) {
  return [f] { return std::static_pointer_cast<BaseTriggerEvent>(f()); };
}

// Both the golden test and the clone test walk this table, so a row added here is covered by both.
// Its name must be one that UnitGolden knows.
const EventCase kEvents[] = {
    {"on_damage_hp_changed", Make(testing::SampleHpChanged)},
    {"on_damage_hp_pct_changed", Make(testing::SampleHpPctChanged)},
    {"on_damage_trigger", Make(testing::SampleDamage)},
    {"on_attack_trigger", Make(testing::SampleAttack)},
    {"on_mp_changed_trigger", Make(testing::SampleMpChanged)},
    {"on_unit_has_buff_trigger", Make(testing::SampleHasBuff)},
    {"on_unit_launch_skill_trigger", Make(testing::SampleLaunchSkillCount)},
};

// Checks each direction against fixed bytes rather than by a round trip alone: a reader and a
// writer changed in the same way would still agree with each other, but not with the golden data.
TEST(TriggerEventsGoldenTest, EncodeToGoldenBytesAndDecodeToTheSameFields) {
  for (const EventCase& c : kEvents) {
    SCOPED_TRACE(c.name);
    const Ref<BaseTriggerEvent> event = c.make();
    const auto golden = UnitGolden(c.name);
    EXPECT_EQ(testing::EncodeExt(event), golden);
    // Asks for a plain Object, so the test does not tell the decoder which concrete event to
    // expect and the type check below has something to prove.
    const Ref<Object> back = testing::DecodeExt<Object>(golden);
    ASSERT_NE(back, nullptr);
    // Type metadata is compared by address, so both sides must refer to the very same descriptor,
    // not to an equal one.
    EXPECT_EQ(&back->GetTypeMeta(), &event->GetTypeMeta());
    // The XML text stands in for a comparison field by field, which lets one loop serve event
    // kinds with different fields.
    EXPECT_EQ(testing::XmlText(back), testing::XmlText(event));
  }
}

// The binary reader keeps what was written, so a data file gives the same
// event as its XML form (not a fixed "below 1 hit point").
TEST(TriggerEventsGoldenTest, HpThresholdReadsTheWrittenOperatorAndValue) {
  const auto back = testing::DecodeExt<OnDamageHpChanged>(UnitGolden("on_damage_hp_changed"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->OP, NumericComparisonOP::GREATER_THAN);
  EXPECT_EQ(back->ExpectHP, 500);
  // Eight bytes of body, like every other two-value event.
  EXPECT_EQ(testing::EncodeBody(*back).size(), 8u);
}

// Both fields take four bytes, so a swapped order would still read without an error. It would show
// in the values: 02 00 00 00 taken as a float is a tiny fraction, not 30, and the type would come
// from 0x41F00000.
TEST(TriggerEventsGoldenTest, AttackTriggerWritesItsTypeBeforeItsPercent) {
  // AType 2 (SkillAttack), then 30.0f.
  const std::vector<uint8_t> body = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x41};
  OnAttackTrigger event;
  testing::DecodeBody(body, event);
  EXPECT_EQ(event.AType, AttackType::SkillAttack);
  EXPECT_EQ(event.Percent, 30.0f);
  // Writing the event again must give the same eight bytes, which holds the writer to the reader's
  // order.
  EXPECT_EQ(testing::EncodeBody(event), body);
}

// The first four bytes are little-endian, so 02 01 00 00 is 0x102, and keeping the low byte leaves
// 2. ExpectMP must still be read from the fifth byte on, so the cut applies to the value and not
// to the number of bytes consumed.
TEST(TriggerEventsGoldenTest, OperatorsTravelAsS32CutToTheirByte) {
  // 0x102 names no operator in full; its low byte is LESS_THAN.
  const std::vector<uint8_t> body = {0x02, 0x01, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
  OnMPChangedTrigger event;
  testing::DecodeBody(body, event);
  EXPECT_EQ(event.OP, NumericComparisonOP::LESS_THAN);
  EXPECT_EQ(event.ExpectMP, 7);
}

TEST(TriggerEventsGoldenTest, ShortDataFailsWithEndOfStream) {
  // Six bytes: the operator is complete, but only two of the four bytes of ExpectHP are there. The
  // failure must therefore come in the middle of the second value.
  const std::vector<uint8_t> body = {0x02, 0x00, 0x00, 0x00, 0x07, 0x00};
  OnDamageHpChanged event;
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(body)};
  CommonLang::InputStream in(&buffer, &testing::RecordCodec());
  EXPECT_THROW(event.ReadExternal(in), CommonLang::IOException);
}

// Covers filled samples, events left at their defaults and values outside the enums. A whole
// percentage prints without decimals (30%), while 25.5 keeps its fraction.
TEST(TriggerEventsTextTest, EditorTexts) {
  auto pct = testing::SampleHpPctChanged();
  auto attack = testing::SampleAttack();
  auto unknownOp = CommonLang::New<OnDamageHpChanged>();
  // No operator has this value. The text falls back to "nop" instead of throwing, so an editor can
  // still show such an event, although Trigger refuses an unknown operator.
  unknownOp->OP = static_cast<NumericComparisonOP>(9);
  auto unknownType = CommonLang::New<OnAttackTrigger>();
  // An attack type without a name prints as its number, and the untouched Percent shows its
  // default of 50.
  unknownType->AType = static_cast<AttackType>(7);
  const struct {
    Ref<BaseTriggerEvent> event;
    const char* text;
  } cases[] = {
      {testing::SampleHpChanged(), "当单位被攻击且血量大于500时"},
      {pct, "当单位被攻击且血量小于或等于25.5%时"},
      {testing::SampleDamage(), "当单位被攻击有30.5%概率"},
      {attack, "当单位攻击类型为SkillAttack时有30%概率"},
      {CommonLang::New<OnMPChangedTrigger>(), "当单位能量小于0时"},
      {testing::SampleHasBuff(), "当单位拥有4001时"},
      {testing::SampleLaunchSkillCount(), "单位释放技能2001次数大于或等于3时"},
      {CommonLang::New<OnUnitLaunchSkillTrigger>(), "单位释放技能0次数等于0时"},
      {unknownOp, "当单位被攻击且血量 nop 0时"},
      {unknownType, "当单位攻击类型为7时有50%概率"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.event->ToString().str(), c.text);
}

// The empty source passed throughout shows that these events look only at the unit. The operand
// order shows in the first check: 50 < 51 holds, while 51 < 50 would not.
TEST_F(TriggerEventsTest, HitPointTestsCompareTheActualValueOnTheLeft) {
  unit.MaxHP(200);
  // Set after the maximum, because changing the maximum rescales the current hit points.
  unit.CurrentHP(50);
  auto hp = CommonLang::New<OnDamageHpChanged>();
  hp->ExpectHP = 51;  // LESS_THAN by default
  EXPECT_TRUE(hp->Trigger(unit, {}));
  // Equal values separate the strict operator from the inclusive one: 50 < 50 fails, and 50 >= 50
  // passes below.
  hp->ExpectHP = 50;
  EXPECT_FALSE(hp->Trigger(unit, {}));
  hp->OP = NumericComparisonOP::GREATER_THAN_OR_EQUAL;
  EXPECT_TRUE(hp->Trigger(unit, {}));

  // 50 of 200 is 25 %.
  auto pct = CommonLang::New<OnDamageHpPctChanged>();
  pct->OP = NumericComparisonOP::LESS_THAN_OR_EQUAL;
  pct->ExpectHP_Pct = 25;
  EXPECT_TRUE(pct->Trigger(unit, {}));
  // The fraction of the threshold has to count: 25 <= 24.9 is false, but a threshold rounded to 25
  // would make it true.
  pct->ExpectHP_Pct = 24.9f;
  EXPECT_FALSE(pct->Trigger(unit, {}));

  unit.CurrentMP(40);
  auto mp = testing::SampleMpChanged();  // EQUAL 40
  EXPECT_TRUE(mp->Trigger(unit, {}));
  unit.CurrentMP(41);
  EXPECT_FALSE(mp->Trigger(unit, {}));
  // Comparing a value must not use up a draw, or it would shift the results of later rolls from
  // the same source.
  EXPECT_TRUE(random->Calls().empty());
}

// The low 32 bits of 2^33 are all zero, so cutting the hit points to s32 would compare 0 with
// 2147483647 and give false. Only a 64-bit comparison gives true.
TEST_F(TriggerEventsTest, HitPointsAboveS32AreComparedWhole) {
  // The maximum is raised first because the current value can never be above it.
  unit.SetMaxHP(int64_t{1} << 34, false);
  unit.CurrentHP(int64_t{1} << 33);
  auto hp = CommonLang::New<OnDamageHpChanged>();
  hp->OP = NumericComparisonOP::GREATER_THAN;
  hp->ExpectHP = std::numeric_limits<int32_t>::max();
  EXPECT_TRUE(hp->Trigger(unit, {}));
}

TEST_F(TriggerEventsTest, PercentOfZeroMaximumFollowsFloatRules) {
  unit.MaxHP(0);  // the hit points scale down to 0 with it
  // Guards the premise of the test: with hit points left above 0 the quotient would be infinity
  // rather than NaN, and the check below would test another case.
  ASSERT_EQ(unit.CurrentHP(), 0);  // 0 / 0 is NaN, which is below every number
  auto pct = CommonLang::New<OnDamageHpPctChanged>();
  pct->ExpectHP_Pct = 0;
  // The built-in C++ operators give false for NaN < 0 and NaN <= 0, so true depends on a
  // comparison that ranks NaN below the numbers.
  EXPECT_TRUE(pct->Trigger(unit, {}));
  // Hit points never exceed their maximum, so x / 0 with x > 0 cannot
  // arise any more.
}

// A bad operator must surface as an exception when the event is tested. Returning false would look
// just like a condition that was not met.
TEST_F(TriggerEventsTest, OperatorOutsideTheEnumThrows) {
  auto mp = CommonLang::New<OnMPChangedTrigger>();
  mp->OP = static_cast<NumericComparisonOP>(6);
  EXPECT_THROW(mp->Trigger(unit, {}), CommonLang::Exception);
}

TEST_F(TriggerEventsTest, UnitStateTestsAskTheUnit) {
  // The unit carries no buffs and has launched nothing yet.
  EXPECT_FALSE(testing::SampleHasBuff()->Trigger(unit, {}));
  auto count = CommonLang::New<OnUnitLaunchSkillTrigger>();  // EQUAL 0
  count->SkillTemplateID = 2001;
  EXPECT_TRUE(count->Trigger(unit, {}));
  // With the operator still EQUAL, a launch count of 0 no longer matches, so the true result above
  // came from the count and not from a test that always passes.
  count->ExpectCount = 1;
  EXPECT_FALSE(count->Trigger(unit, {}));
}

// The leading true means that a source exists. Source(false, false, false) is therefore a source
// without any template, which differs from a default TriggerSource, where there is no source at
// all.
TriggerSource Source(bool skill, bool spell, bool buff) {
  return {true, skill, spell, buff};
}

// One row per source: whether each kind's source test passes (a roll is
// drawn only then) and the result for the queued draw.
TEST_F(TriggerEventsTest, RollsDrawOnlyWhenTheSourceFits) {
  const TriggerSource none{};
  const TriggerSource skill = Source(true, false, false);
  const TriggerSource spell = Source(false, true, false);
  const TriggerSource buff = Source(false, false, true);
  const TriggerSource skillBuff = Source(true, false, true);
  // The flag serves twice: it says whether a draw is expected, and it is also the expected result,
  // because the queued draw makes every expected roll succeed.
  struct Case {
    const char* name;
    Ref<BaseTriggerEvent> event;
    TriggerSource source;
    bool rolls;
  };
  // Percent stays at its default of 50, which the queued 49 relies on.
  auto attack = [](AttackType type) {
    auto e = CommonLang::New<OnAttackTrigger>();
    e->AType = type;
    return std::static_pointer_cast<BaseTriggerEvent>(e);
  };
  auto damage = std::static_pointer_cast<BaseTriggerEvent>(CommonLang::New<OnDamageTrigger>());
  // The damage rows show that a skill or a spell is needed and that an extra buff does no harm.
  // AllAttack asks only for a source, even one without templates, and an attack type outside the
  // enum fits nothing.
  const Case cases[] = {
      {"damage, no source (update notice)", damage, none, false},
      {"damage, buff alone", damage, buff, false},
      {"damage, skill", damage, skill, true},
      {"damage, spell", damage, spell, true},
      {"damage, skill and buff", damage, skillBuff, true},
      {"normal, skill", attack(AttackType::NormalAttack), skill, true},
      {"normal, spell", attack(AttackType::NormalAttack), spell, true},
      {"normal, buff", attack(AttackType::NormalAttack), buff, false},
      {"spell type, skill", attack(AttackType::SpellAttack), skill, false},
      {"spell type, spell", attack(AttackType::SpellAttack), spell, true},
      {"skill type, spell", attack(AttackType::SkillAttack), spell, false},
      {"skill type, skill", attack(AttackType::SkillAttack), skill, true},
      {"buff type, skill", attack(AttackType::BuffAttack), skill, false},
      {"buff type, buff", attack(AttackType::BuffAttack), buff, true},
      {"all, bare source", attack(AttackType::AllAttack), Source(false, false, false), true},
      {"all, no source", attack(AttackType::AllAttack), none, false},
      {"unknown type, skill", attack(static_cast<AttackType>(5)), skill, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom& r = *random;
    // The recorded calls pile up over the rows, so each row looks only at those added after this
    // mark. The spell row of the damage event, for example, starts with one call already recorded
    // by the skill row.
    const size_t before = r.Calls().size();
    // Queued only for rows that should roll. If such a row failed to draw, its value would stay
    // behind and the Remaining check after the loop would notice.
    if (c.rolls) r.QueueInts({49});  // Percent 50 > 49
    EXPECT_EQ(c.event->Trigger(unit, c.source), c.rolls);
    const std::vector<RandomCall> drawn(r.Calls().begin() + static_cast<std::ptrdiff_t>(before),
                                        r.Calls().end());
    EXPECT_EQ(drawn,
              c.rolls ? std::vector<RandomCall>{RandomCall::Max(100)} : std::vector<RandomCall>{});
  }
  EXPECT_EQ(random->Remaining(), 0u);
}

// The test is percent > draw, on the uncut float. A percent of 0 cannot fire even on the lowest
// draw, 100 fires on 99, and 30.5 fires on 30, where a percent cut to 30 would not.
TEST_F(TriggerEventsTest, RollSucceedsWhenPercentIsAboveTheDraw) {
  const struct {
    float percent;
    int32_t draw;
    bool fires;
  } cases[] = {
      {50, 49, true},  {50, 50, false}, {0, 0, false},
      {100, 99, true}, {0.5f, 0, true}, {30.5f, 30, true},
  };
  auto event = CommonLang::New<OnDamageTrigger>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    event->Percent = c.percent;
    random->QueueInts({c.draw});
    // A spell source fits a damage event, so each row reaches its roll and the outcome depends on
    // the numbers alone.
    EXPECT_EQ(event->Trigger(unit, Source(false, true, false)), c.fires);
  }
  EXPECT_EQ(random->Remaining(), 0u);
}

// The view the unit's notices hand over: any attack source type with the
// three template members.
struct FakeAttackSource {
  // Untyped pointers are enough because the view records only whether each one is set.
  const void* FromSkill = nullptr;
  const void* FromSpell = nullptr;
  const void* FromBuff = nullptr;
};

TEST(TriggerSourceTest, ViewOfAnAttackSource) {
  // Only its address is used, as a pointer that is not null.
  int marker = 0;
  FakeAttackSource source;
  source.FromSpell = &marker;
  const TriggerSource view = TriggerSource::Of(&source);
  EXPECT_TRUE(view.HasSource);
  EXPECT_FALSE(view.FromSkill);
  EXPECT_TRUE(view.FromSpell);
  EXPECT_FALSE(view.FromBuff);
  // A typed null pointer and a bare nullptr are different argument types, so both calls are tried.
  // Each must give a view without a source rather than read through the pointer.
  EXPECT_FALSE(TriggerSource::Of(static_cast<FakeAttackSource*>(nullptr)).HasSource);
  EXPECT_FALSE(TriggerSource::Of(nullptr).HasSource);
}

// The address check rules out a Clone that returns the event itself, and the type check rules out
// one that builds a base or sibling event whose fields happen to print alike.
TEST(TriggerEventsCloneTest, CloneIsANewEventWithTheSameFields) {
  for (const EventCase& c : kEvents) {
    SCOPED_TRACE(c.name);
    const Ref<BaseTriggerEvent> event = c.make();
    const Ref<Object> copy = event->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), event.get());
    EXPECT_EQ(&copy->GetTypeMeta(), &event->GetTypeMeta());
    EXPECT_EQ(testing::XmlText(copy), testing::XmlText(event));
  }
}

TEST(TriggerEventsTypeTest, ClassAnnotations) {
  using ZoneEditor::UnitTriggerEventTypeAttribute;
  // Each row points at static type metadata, so no event has to be built. The id is the number
  // under which the record codec knows the type.
  const struct {
    const CommonLang::TypeMeta* type;
    int32_t id;
    const char* name;
    const char* category;
    const char* handler;
  } cases[] = {
      {&OnDamageHpChanged::StaticType(), 0x4201, "单位血量", "事件-单位被攻击", "DamageHandler"},
      {&OnDamageHpPctChanged::StaticType(), 0x4202, "单位血量百分比", "事件-单位被攻击",
       "DamageHandler"},
      {&OnDamageTrigger::StaticType(), 0x4203, "被攻击", "事件-单位被攻击", "DamageHandler"},
      {&OnAttackTrigger::StaticType(), 0x4204, "攻击", "事件-单位攻击", "AttackHandler"},
      {&OnMPChangedTrigger::StaticType(), 0x4205, "单位能量值", "事件-单位更新", "UpdateHandler"},
      {&OnUnitHasBuffTrigger::StaticType(), 0x4206, "单位是否拥有Buff触发", "事件-单位更新",
       "UpdateHandler"},
      {&OnUnitLaunchSkillTrigger::StaticType(), 0x4207, "单位释放技能次数", "事件-单位更新",
       "AttackHandler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type->FullName());
    EXPECT_TRUE(BaseTriggerEvent::StaticType().IsAssignableFrom(*c.type));
    EXPECT_EQ(testing::RecordCodec().GetTypeID(*c.type), c.id);
    const auto desc = CommonLang::PropertyUtil::GetAttribute<CommonLang::DescAttribute>(*c.type);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->Desc().str(), c.name);
    EXPECT_EQ(desc->Category().str(), c.category);
    const auto driven =
        CommonLang::PropertyUtil::GetAttribute<UnitTriggerEventTypeAttribute>(*c.type);
    ASSERT_NE(driven, nullptr);
    // The whole list is compared, so an event that gained a second handler would fail as well as
    // one with the wrong handler.
    EXPECT_EQ(driven->DelegateTypes(), std::vector<Str>{Str(c.handler)});
    // Every field the type reports must carry a description, so a field added without one fails
    // here and is named in the message.
    for (const CommonLang::MemberMeta* field : c.type->Fields()) {
      const auto fieldDesc =
          CommonLang::PropertyUtil::GetAttribute<CommonLang::DescAttribute>(*field);
      ASSERT_NE(fieldDesc, nullptr) << field->Name();
      EXPECT_EQ(fieldDesc->Category().str(), "条件");
    }
  }
  EXPECT_TRUE(BaseTriggerEvent::StaticType().IsAbstract());
  // An ID field is a plain number to the code. This attribute is what ties it to one kind of
  // template, so the exact template type is checked by address.
  const auto skill = CommonLang::PropertyUtil::GetAttribute<ZoneEditor::TemplateIDAttribute>(
      *OnUnitLaunchSkillTrigger::StaticType().GetField("SkillTemplateID"));
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->TemplateType(), &SkillTemplate::StaticType());
  const auto buff = CommonLang::PropertyUtil::GetAttribute<ZoneEditor::TemplateIDAttribute>(
      *OnUnitHasBuffTrigger::StaticType().GetField("BuffTemplateID"));
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->TemplateType(), &BuffTemplate::StaticType());
}

}  // namespace
}  // namespace CommonAI::Zone
