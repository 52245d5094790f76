#pragma once

// LaunchSpell: a request to create spells: which template, from which skill,
// with which chance, life time, placement pattern and count.
//
// Shared templates hold these records; they are read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/lang/str.h"
#include "zone/data/isn_data.h"
#include "zone/data/properties.h"
#include "zone/data/spell_template.h"

namespace CommonAI::Zone {

class LaunchSpell : public ISNData, public CommonLang::ICloneable {
  CL_REFLECT(LaunchSpell)
  enum class PosType : uint8_t {
    POS_TYPE_DEFAULT_SINGLE = 0,    // the single target the skill chose
    POS_TYPE_RANDOM_FOR_SPELL = 1,  // random within range (a spell launching a spell)
    POS_TYPE_CYCLE = 2,             // ring
    POS_TYPE_FAN = 3,
    POS_TYPE_RANDOM_DIRECTION = 4,
    POS_TYPE_RANDOM_UNIT = 5,         // random targets, at most Count
    POS_TYPE_TARGET_SELECT = 6,       // the skill's target selection (BindingTarget spells)
    POS_TYPE_IMMOVABILITY = 7,        // in place
    POS_TYPE_LAUNCHER_DIRECTION = 8,  // along the launcher's facing
    POS_TYPE_SCENE_POS = 9,           // a scene position
  };
  CL_NESTED_ENUM_DECLARE(PosType);

  // Who counts as the spell's sender.
  enum class LaunchSpllSenderUnit : uint8_t {
    Sender = 0,
    Launcher = 1,     // always the caster
    DamagedUnit = 2,  // always the unit hit (attack launches only)
  };
  CL_NESTED_ENUM_DECLARE(LaunchSpllSenderUnit);

  // Takes TargetProperties from the installed factory.
  LaunchSpell();

  int32_t SpellID = 0;
  int32_t FromSkillID = 0;
  // Chance in percent.
  float LaunchPercent = 100;
  // No engine code reads it.
  bool LaunchBySkillLv = false;
  int32_t SpellLifeTimeMS = 0;
  // 0 means no limit.
  int32_t MaxAffectUnit = 0;
  PosType PType = PosType::POS_TYPE_DEFAULT_SINGLE;
  int32_t Count = 1;
  // Range of a fan pattern.
  float Angle = 0;
  float StartAngle = 0;
  float LauncherDirectionRangeMin = 0;
  float LauncherDirectionRangeMax = 0;
  // Radians: the pattern spans direction - angle to direction + angle.
  float LauncherDirectionAngle = 0;
  LaunchSpllSenderUnit SenderUnit = LaunchSpllSenderUnit::Sender;
  // Launch from the unit's own launch point; the next two are then ignored.
  bool FromUnitBody = true;
  float LaunchSpellHeight = 0;
  float LaunchSpellRadius = 0;
  // Chain level (chain lightning), handed on to a launch of the same spell.
  int32_t ChainLevel = 0;
  bool IsAutoSeekingTarget = false;
  float SeekingTargetRange = 10;
  SpellTemplate::SeekingExpect SeekingTargetExpect = SpellTemplate::SeekingExpect::Random;
  // Never none: the binary form writes and reads it in place.
  Ref<ITargetProperties> TargetProperties;
  // The spell's life follows its sender.
  bool LifeBySender = false;

  bool MultiLaunch() const { return PType != PosType::POS_TYPE_DEFAULT_SINGLE; }
  bool IsLauncherDirection() const { return PType == PosType::POS_TYPE_LAUNCHER_DIRECTION; }
  bool IsCustomTargetSelect() const;

  // The serial number and every field; TargetProperties cloned.
  Ref<LaunchSpell> CloneLaunchSpell() const;
  Ref<CommonLang::Object> Clone() const override { return CloneLaunchSpell(); }

  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
