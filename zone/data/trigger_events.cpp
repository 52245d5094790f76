/*
 * Decides whether the event part of a unit trigger holds. An event compares a value of the unit
 * with an expected one, asks whether the unit has a buff, or draws a chance through
 * BaseTriggerEvent::Roll. Each concrete event's registration names the handler that drives it, and
 * Trigger then answers for one unit and one source. The events keep no record of earlier answers,
 * so a condition that stays true answers true again on the next call. Enumerations are stored as
 * s32, and readers follow the writers' field order.
 */
#include "zone/data/trigger_events.h"

#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {

using CommonLang::DescAttribute;
using CommonLang::FormatOf;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;
using CommonLang::Formula::FormulaHelper;
using Instance::InstanceUnit;
using ZoneEditor::UnitTriggerEventTypeAttribute;

namespace {

// The field descriptions' editor category.
const char* const kCategory = "条件";

// The attribute is given a list of handler names; this wraps the single name that each event here
// uses.
std::vector<Str> DrivenBy(const char* handler) {
  return {Str(handler)};
}

// Enumerations travel as s32; the value is cut to the enum's byte.
template <class E>
E GetS32Enum(IInputStream& input) {
  // Narrowing keeps the low byte, so 258 would read as 2. The result need not be a declared
  // enumerator, and a switch over it should have an answer for that case.
  return static_cast<E>(static_cast<uint8_t>(input.GetS32()));
}

// Widens to s32 to match GetS32Enum; the two must change together or the fields after the enum
// shift.
template <class E>
void PutS32Enum(IOutputStream& output, E value) {
  output.PutS32(static_cast<int32_t>(value));
}

// T must be the event's concrete type, with a default constructor and assignment; called through a
// base reference it would copy only the base part. Assignment suffices because the fields
// registered for these events are plain values.
template <class T>
Ref<T> CopyOf(const T& event) {
  auto ret = New<T>();
  *ret = event;
  return ret;
}

}  // namespace

// The position in this list is not just for display: OnAttackTrigger stores the enumerator's
// number, so changing the enum's values would alter the meaning of stored events.
CL_ENUM(AttackType, "CommonAI.Zone.AttackType", NormalAttack, SpellAttack, SkillAttack, BuffAttack,
        AllAttack) {}

CL_ABSTRACT_TYPE(BaseTriggerEvent, "CommonAI.Zone.BaseTriggerEvent", CommonLang::ICloneable,
                 CommonLang::IExternalizable) {}

// One draw r against the chance. At 30 the draws 0 to 29 pass, 30 out of 100. The strict
// comparison makes 0 fail even on a draw of 0, while 100 passes on 99. Draws are whole numbers, so
// 0.5 still passes on 0 and acts like 1.
bool BaseTriggerEvent::Roll(InstanceUnit& unit, float percent) {
  const Ref<CommonLang::Random>& random = unit.RandomN();
  // A unit without a random source is an error, not a failed roll; returning false would hide it
  // as bad luck.
  if (random == nullptr)
    throw CommonLang::InvalidOperationException("The unit has no random source.");
  // Drawn whatever the chance is, so even 0 or 100 moves the unit's random sequence on by one.
  const int32_t r = random->Next(100);
  return percent > static_cast<float>(r);
}

// ---- OnDamageHpChanged ----

CL_TYPE(OnDamageHpChanged, "CommonAI.Zone.OnDamageHpChanged", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4201);
  t.Attr<DescAttribute>(Str("单位血量"), Str("事件-单位被攻击"));
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("DamageHandler"));
  CL_FIELDS(t, OP, ExpectHP);
  t.Member("OP").Attr<DescAttribute>(Str("比较符号"), Str(kCategory));
  t.Member("ExpectHP").Attr<DescAttribute>(Str("HP到达的预期值"), Str(kCategory));
}

// ExpectHP is stored as s32 but compared in 64 bits, so neither side is cut. The source is
// ignored: this event does not ask where the damage came from.
bool OnDamageHpChanged::Trigger(InstanceUnit& unit, const TriggerSource&) {
  return FormulaHelper::Compare<int64_t>(unit.CurrentHP(), OP, ExpectHP);
}

Ref<CommonLang::Object> OnDamageHpChanged::Clone() const {
  return CopyOf(*this);
}

Str OnDamageHpChanged::ToString() const {
  return Str(FormatOf("当单位被攻击且血量{0}{1}时", FormulaHelper::ToString(OP), ExpectHP));
}

void OnDamageHpChanged::WriteExternal(IOutputStream& output) {
  // The operator goes first, then the value; the reader depends on that order.
  PutS32Enum(output, OP);
  output.PutS32(ExpectHP);
}

void OnDamageHpChanged::ReadExternal(IInputStream& input) {
  // Read as written: a data file must give the same event as its XML form
  // (the values are not replaced by a fixed "below 1 hit point").
  OP = GetS32Enum<NumericComparisonOP>(input);
  ExpectHP = input.GetS32();
}

// ---- OnDamageHpPctChanged ----

CL_TYPE(OnDamageHpPctChanged, "CommonAI.Zone.OnDamageHpPctChanged", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4202);
  t.Attr<DescAttribute>(Str("单位血量百分比"), Str("事件-单位被攻击"));
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("DamageHandler"));
  CL_FIELDS(t, OP, ExpectHP_Pct);
  t.Member("OP").Attr<DescAttribute>(Str("比较符号"), Str(kCategory));
  t.Member("ExpectHP_Pct").Attr<DescAttribute>(Str("HP到达的预期值百分比"), Str(kCategory));
}

// The scale is 0 to 100: 30 of 120 hit points give 25. Nothing is rounded, so 1 of 3 gives about
// 33.33 and does not equal an expected 33.
bool OnDamageHpPctChanged::Trigger(InstanceUnit& unit, const TriggerSource&) {
  // IEEE division: a maximum of 0 gives an infinity or NaN, which compares
  // by the operator's float rules.
  const float pct =
      static_cast<float>(unit.CurrentHP()) * 100.0f / static_cast<float>(unit.MaxHP());
  return FormulaHelper::Compare<float>(pct, OP, ExpectHP_Pct);
}

Ref<CommonLang::Object> OnDamageHpPctChanged::Clone() const {
  return CopyOf(*this);
}

Str OnDamageHpPctChanged::ToString() const {
  return Str(FormatOf("当单位被攻击且血量{0}{1}%时", FormulaHelper::ToString(OP), ExpectHP_Pct));
}

void OnDamageHpPctChanged::WriteExternal(IOutputStream& output) {
  PutS32Enum(output, OP);
  // A float, where OnDamageHpChanged writes an s32, so the two events' binary forms are not
  // interchangeable.
  output.PutF32(ExpectHP_Pct);
}

void OnDamageHpPctChanged::ReadExternal(IInputStream& input) {
  OP = GetS32Enum<NumericComparisonOP>(input);
  ExpectHP_Pct = input.GetF32();
}

// ---- OnDamageTrigger ----

CL_TYPE(OnDamageTrigger, "CommonAI.Zone.OnDamageTrigger", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4203);
  t.Attr<DescAttribute>(Str("被攻击"), Str("事件-单位被攻击"));
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("DamageHandler"));
  CL_FIELDS(t, Percent);
  t.Member("Percent").Attr<DescAttribute>(Str("触发百分比"), Str(kCategory));
}

bool OnDamageTrigger::Trigger(InstanceUnit& unit, const TriggerSource& source) {
  // Damage with no source, or from neither a skill nor a spell, is turned away. This comes before
  // the roll, so such hits use up no random number.
  if (!source.HasSource || !(source.FromSkill || source.FromSpell)) return false;
  return Roll(unit, Percent);
}

Ref<CommonLang::Object> OnDamageTrigger::Clone() const {
  return CopyOf(*this);
}

Str OnDamageTrigger::ToString() const {
  return Str(FormatOf("当单位被攻击有{0}%概率", Percent));
}

void OnDamageTrigger::WriteExternal(IOutputStream& output) {
  output.PutF32(Percent);
}

void OnDamageTrigger::ReadExternal(IInputStream& input) {
  Percent = input.GetF32();
}

// ---- OnAttackTrigger ----

CL_TYPE(OnAttackTrigger, "CommonAI.Zone.OnAttackTrigger", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4204);
  t.Attr<DescAttribute>(Str("攻击"), Str("事件-单位攻击"));
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("AttackHandler"));
  CL_FIELDS(t, Percent, AType);
  t.Member("Percent").Attr<DescAttribute>(Str("触发百分比"), Str(kCategory));
  t.Member("AType").Attr<DescAttribute>(Str("攻击类型"), Str(kCategory));
}

bool OnAttackTrigger::Trigger(InstanceUnit& unit, const TriggerSource& source) {
  // Applies to every attack type: even AllAttack needs a source.
  if (!source.HasSource) return false;
  // Starting from false matters because the switch has no default: an AType outside the listed
  // values matches nothing and the event does not fire.
  bool fits = false;
  switch (AType) {
    case AttackType::NormalAttack:
      // The broad case: a skill or a spell will do, so it covers what SpellAttack and SkillAttack
      // accept separately. An attack from a buff alone does not fit.
      fits = source.FromSkill || source.FromSpell;
      break;
    case AttackType::SpellAttack:
      fits = source.FromSpell;
      break;
    case AttackType::SkillAttack:
      fits = source.FromSkill;
      break;
    case AttackType::BuffAttack:
      fits = source.FromBuff;
      break;
    case AttackType::AllAttack:
      // Places no demand on the origin, so buff attacks count here too.
      fits = true;
      break;
  }
  // The short circuit skips the roll when the type does not fit, so unsuitable attacks leave the
  // unit's random sequence alone.
  return fits && Roll(unit, Percent);
}

Ref<CommonLang::Object> OnAttackTrigger::Clone() const {
  return CopyOf(*this);
}

Str OnAttackTrigger::ToString() const {
  return Str(FormatOf("当单位攻击类型为{0}时有{1}%概率", AType, Percent));
}

void OnAttackTrigger::WriteExternal(IOutputStream& output) {
  // The type precedes the percentage, the reverse of the CL_FIELDS order above. The reader follows
  // this order, not the field list.
  PutS32Enum(output, AType);
  output.PutF32(Percent);
}

void OnAttackTrigger::ReadExternal(IInputStream& input) {
  AType = GetS32Enum<AttackType>(input);
  Percent = input.GetF32();
}

// ---- OnMPChangedTrigger ----

CL_TYPE(OnMPChangedTrigger, "CommonAI.Zone.OnMPChangedTrigger", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4205);
  t.Attr<DescAttribute>(Str("单位能量值"), Str("事件-单位更新"));
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("UpdateHandler"));
  CL_FIELDS(t, OP, ExpectMP);
  t.Member("OP").Attr<DescAttribute>(Str("比较符号"), Str(kCategory));
  t.Member("ExpectMP").Attr<DescAttribute>(Str("MP到达的预期值"), Str(kCategory));
}

// Compares the present value, not a change, despite the event's name: the answer stays true for as
// long as the comparison holds.
bool OnMPChangedTrigger::Trigger(InstanceUnit& unit, const TriggerSource&) {
  return FormulaHelper::Compare<int32_t>(unit.CurrentMP(), OP, ExpectMP);
}

Ref<CommonLang::Object> OnMPChangedTrigger::Clone() const {
  return CopyOf(*this);
}

Str OnMPChangedTrigger::ToString() const {
  return Str(FormatOf("当单位能量{0}{1}时", FormulaHelper::ToString(OP), ExpectMP));
}

void OnMPChangedTrigger::WriteExternal(IOutputStream& output) {
  PutS32Enum(output, OP);
  output.PutS32(ExpectMP);
}

void OnMPChangedTrigger::ReadExternal(IInputStream& input) {
  OP = GetS32Enum<NumericComparisonOP>(input);
  ExpectMP = input.GetS32();
}

// ---- OnUnitHasBuffTrigger ----

CL_TYPE(OnUnitHasBuffTrigger, "CommonAI.Zone.OnUnitHasBuffTrigger", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4206);
  t.Attr<DescAttribute>(Str("单位是否拥有Buff触发"), Str("事件-单位更新"));
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("UpdateHandler"));
  CL_FIELDS(t, BuffTemplateID);
  // Two attributes on one member: the description and the template type the id refers to.
  t.Member("BuffTemplateID")
      .Attr<DescAttribute>(Str("是否存在BuffID"), Str(kCategory))
      .Attr<ZoneEditor::TemplateIDAttribute>(&BuffTemplate::StaticType());
}

// A plain presence test with no operator, chance or source.
bool OnUnitHasBuffTrigger::Trigger(InstanceUnit& unit, const TriggerSource&) {
  return unit.has_buff(BuffTemplateID);
}

Ref<CommonLang::Object> OnUnitHasBuffTrigger::Clone() const {
  return CopyOf(*this);
}

// Shows the buff's id, not its name: id 12 gives "当单位拥有12时".
Str OnUnitHasBuffTrigger::ToString() const {
  return Str(FormatOf("当单位拥有{0}时", BuffTemplateID));
}

void OnUnitHasBuffTrigger::WriteExternal(IOutputStream& output) {
  output.PutS32(BuffTemplateID);
}

void OnUnitHasBuffTrigger::ReadExternal(IInputStream& input) {
  BuffTemplateID = input.GetS32();
}

// ---- OnUnitLaunchSkillTrigger ----

CL_TYPE(OnUnitLaunchSkillTrigger, "CommonAI.Zone.OnUnitLaunchSkillTrigger", BaseTriggerEvent) {
  t.Attr<MessageTypeAttribute>(0x4207);
  t.Attr<DescAttribute>(Str("单位释放技能次数"), Str("事件-单位更新"));
  // Driven by attacks, although its editor category is the update's.
  t.Attr<UnitTriggerEventTypeAttribute>(DrivenBy("AttackHandler"));
  CL_FIELDS(t, OP, SkillTemplateID, ExpectCount);
  t.Member("OP").Attr<DescAttribute>(Str("比较符号"), Str(kCategory));
  t.Member("SkillTemplateID")
      .Attr<DescAttribute>(Str("技能ID"), Str(kCategory))
      .Attr<ZoneEditor::TemplateIDAttribute>(&SkillTemplate::StaticType());
  t.Member("ExpectCount").Attr<DescAttribute>(Str("释放次数"), Str(kCategory));
}

// Looks at the count for one skill only. The count is not reset here, so whether the condition
// goes on holding as it grows depends on OP.
bool OnUnitLaunchSkillTrigger::Trigger(InstanceUnit& unit, const TriggerSource&) {
  return FormulaHelper::Compare<int32_t>(unit.LaunchSkillCount(SkillTemplateID), OP, ExpectCount);
}

Ref<CommonLang::Object> OnUnitLaunchSkillTrigger::Clone() const {
  return CopyOf(*this);
}

// The skill id comes first, then operator and count, although OP is the first field stored.
Str OnUnitLaunchSkillTrigger::ToString() const {
  return Str(FormatOf("单位释放技能{0}次数{1}{2}时", SkillTemplateID, FormulaHelper::ToString(OP),
                      ExpectCount));
}

void OnUnitLaunchSkillTrigger::WriteExternal(IOutputStream& output) {
  PutS32Enum(output, OP);
  output.PutS32(SkillTemplateID);
  output.PutS32(ExpectCount);
}

// The skill id and the count are both s32; exchanging them here would read without an error but
// compare against the id.
void OnUnitLaunchSkillTrigger::ReadExternal(IInputStream& input) {
  OP = GetS32Enum<NumericComparisonOP>(input);
  SkillTemplateID = input.GetS32();
  ExpectCount = input.GetS32();
}

}  // namespace CommonAI::Zone
