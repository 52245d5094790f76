#pragma once

// AttackProp: one attack: its value, what the hit does to the target (hit
// state, knock-up, knock-down, a move, effects, a buff, a spell, a crush)
// and the game's extension properties.
//
// Shared templates hold these records and are read-only once loaded. The
// attack code works on a copy whenever it would change one (its target
// effect list, for instance): CloneAttackProp gives a copy that shares
// nothing with the template.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/data/isn_data.h"
#include "zone/data/properties.h"

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class LaunchBuff;
class LaunchEffect;
class LaunchSpell;
class StartMove;

class AttackProp : public ISNData {
  CL_REFLECT(AttackProp)
  // How the direction of the target's hit move is found.
  enum class HitMoveType : uint8_t {
    BySenderPosition = 0,         // away from the attacker's position
    BySenderDirection = 1,        // along the attacker's facing
    BySenderLeftRight = 2,        // to the left or right of the attacker's facing
    ToSenderCenter = 3,           // pulled to the attacker's centre
    ToSenderBodySize = 4,         // pulled next to the attacker
    ToDamageSourceDirection = 5,  // along the damage source's facing
    ToLauncherBodySize = 6,       // pulled next to the launcher
  };
  CL_NESTED_ENUM_DECLARE(HitMoveType);

  // Takes its Properties from the installed factory.
  AttackProp();

  int32_t Attack = 0;
  bool MaskDamage = false;
  bool MaskHitFly = false;
  bool MaskKnockDown = false;
  bool MaskMustHit = false;
  bool MaskMustCritical = false;
  // The target enters the hit state only when this exceeds its weight.
  int32_t Weight = 1;
  // Hit, knock-down, stun or confusion time; 0 falls back to the unit's and
  // then the engine's default.
  int32_t KnockOutTimeMS = 0;
  Str DamageActionName;
  bool IsDamageProtect = false;
  Ref<StartMove> HitMove;
  HitMoveType HitMoveMType = HitMoveType::BySenderPosition;
  Ref<AttackProp> HitMoveBodyAttack;
  float HitMoveBodyAttackSize = 1;
  Ref<AttackProp> FlyFallenDownAttack;
  Ref<LaunchEffect> Effect;
  Ref<List<Ref<LaunchEffect>>> TargetEffects;
  Ref<LaunchBuff> Buff;
  Ref<LaunchSpell> Spell;
  // Chance in percent.
  float CrushPercent = 0;
  Ref<LaunchEffect> CrushEffect;
  int32_t StopFrameMS = 0;
  Str StopFrameAction;
  Ref<IAttackProperties> Properties;

  bool IsHitMove() const { return MaskDamage && HitMove != nullptr; }
  bool IsDamage() const { return MaskDamage || MaskHitFly || MaskKnockDown; }

  // The serial number and every field; nested records, TargetEffects and
  // Properties cloned.
  Ref<AttackProp> CloneAttackProp() const;
  // The same, copied into `ret`; returns `ret`.
  Ref<AttackProp> CloneAttackProp(Ref<AttackProp> ret) const;

  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  // Properties is read into the existing block (see the stream's
  // GetExt(existing)); an id of 0 leaves the record without one.
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
