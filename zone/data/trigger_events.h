#pragma once

// Unit trigger events: the small tests a unit trigger template combines.
// Each kind has a few designer-set fields, a test against the unit that
// owns the trigger, an editor text, a clone and a binary form. The class
// of each kind names the unit notice that drives it
// (UnitTriggerEventTypeAttribute: "DamageHandler", "AttackHandler" or
// "UpdateHandler"); the unit's trigger state reads that to decide when to
// test it, and may test an event at a notice of another kind.
//
// Events are parts of shared templates and are read-only once loaded;
// testing one changes nothing but the unit's random source.

#include <cstddef>
#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Formula::NumericComparisonOP;

// The origin an attack trigger asks for.
enum class AttackType : uint8_t {
  NormalAttack = 0,  // from a skill or a spell
  SpellAttack = 1,
  SkillAttack = 2,
  BuffAttack = 3,
  AllAttack = 4,
};
CL_ENUM_DECLARE(AttackType);

// What the events read of the attack behind a notice: whether there is
// one (update notices have none) and which templates it comes from.
struct TriggerSource {
  bool HasSource = false;
  bool FromSkill = false;
  bool FromSpell = false;
  bool FromBuff = false;

  // Returns the view of an attack source: any class with the members
  // FromSkill, FromSpell and FromBuff (null when absent); null gives the
  // view of no source.
  template <class S>
  static TriggerSource Of(const S* source) {
    if (source == nullptr) return {};
    return {true, source->FromSkill != nullptr, source->FromSpell != nullptr,
            source->FromBuff != nullptr};
  }
  static TriggerSource Of(std::nullptr_t) { return {}; }
};

class BaseTriggerEvent : public CommonLang::Object,
                         public CommonLang::ICloneable,
                         public CommonLang::IExternalizable {
  CL_REFLECT(BaseTriggerEvent)

  // Returns whether the event holds for `unit`, the owner of the trigger,
  // at a notice caused by `source`. Rolls draw from the unit's random
  // source (REQUIRES: the unit has one).
  virtual bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) = 0;

  // A new event of the same class with the same field values.
  Ref<CommonLang::Object> Clone() const override = 0;

 protected:
  BaseTriggerEvent() = default;

  // Draws r from 0 to 99 from the unit's random source; true when
  // `percent` > r.
  static bool Roll(Instance::InstanceUnit& unit, float percent);
};

// The unit's hit points compare with ExpectHP by OP.
class OnDamageHpChanged : public BaseTriggerEvent {
  CL_REFLECT(OnDamageHpChanged)
  NumericComparisonOP OP = NumericComparisonOP::LESS_THAN;
  int32_t ExpectHP = 0;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  // Reads the operator and value as written, like the XML form.
  void ReadExternal(IInputStream& input) override;
};

// Hit points x 100 / maximum hit points (f32) compare with ExpectHP_Pct.
class OnDamageHpPctChanged : public BaseTriggerEvent {
  CL_REFLECT(OnDamageHpPctChanged)
  NumericComparisonOP OP = NumericComparisonOP::LESS_THAN;
  float ExpectHP_Pct = 0;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A hit from a skill or a spell, and a roll of Percent.
class OnDamageTrigger : public BaseTriggerEvent {
  CL_REFLECT(OnDamageTrigger)
  float Percent = 50;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// An attack whose origin fits AType, and a roll of Percent.
class OnAttackTrigger : public BaseTriggerEvent {
  CL_REFLECT(OnAttackTrigger)
  float Percent = 50;
  AttackType AType = AttackType::AllAttack;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  // The type goes first on the wire although it is declared second.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The unit's mana compares with ExpectMP by OP.
class OnMPChangedTrigger : public BaseTriggerEvent {
  CL_REFLECT(OnMPChangedTrigger)
  NumericComparisonOP OP = NumericComparisonOP::LESS_THAN;
  int32_t ExpectMP = 0;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The unit has a buff of template BuffTemplateID.
class OnUnitHasBuffTrigger : public BaseTriggerEvent {
  CL_REFLECT(OnUnitHasBuffTrigger)
  int32_t BuffTemplateID = 0;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The unit's launch count of skill SkillTemplateID compares with
// ExpectCount by OP.
class OnUnitLaunchSkillTrigger : public BaseTriggerEvent {
  CL_REFLECT(OnUnitLaunchSkillTrigger)
  NumericComparisonOP OP = NumericComparisonOP::EQUAL;
  int32_t SkillTemplateID = 0;
  int32_t ExpectCount = 0;

  bool Trigger(Instance::InstanceUnit& unit, const TriggerSource& source) override;
  Ref<CommonLang::Object> Clone() const override;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
