#pragma once

// UnitInfo: the template of one kind of unit: its type, looks, body, guard
// and recovery behaviour, movement, skills, triggers, the spell launched on
// death, hit points, drops, inventory, timings and the game's extension
// properties.
//
// The catalogue's templates are shared and read-only once loaded. Every
// unit works on its own deep copy (CloneUnitInfo), so what a battle
// changes in its unit's template (hit points, speeds, skills, effects)
// never reaches the shared one. The copy shares DeadLaunchSpell and its
// TargetProperties block with the catalogue: neither may be changed during
// play.
//
// The binary form carries only a subset of the fields (see WriteExternal);
// the XML form carries them all.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/properties.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_data.h"
#include "zone/data/template_records.h"

namespace CommonAI::Zone {

using CommonLang::Array;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class UnitInfo : public CommonLang::Object,
                 public ITemplateData,
                 public CommonLang::ICloneable,
                 public CommonLang::IExternalizable {
  CL_REFLECT(UnitInfo)
  enum class UnitType : uint8_t {
    TYPE_PLAYER = 1,  // player-driven
    TYPE_NPC = 2,
    TYPE_MONSTER = 3,
    TYPE_PET = 4,
    TYPE_SUMMON = 5,
    TYPE_BUILDING = 6,
    TYPE_MANUAL = 7,      // script-driven
    TYPE_TRIGGER = 8,     // a trigger mechanism
    TYPE_NEUTRALITY = 9,  // neutral, never hostile
  };
  CL_NESTED_ENUM_DECLARE(UnitType);

  // Takes Properties from the installed factory; BaseSkillID is a new
  // grant of skill 0.
  UnitInfo();

  UnitType UType = UnitType::TYPE_MONSTER;
  // A summoned unit dies with its summoner.
  bool IsKillByLauncherDead = false;
  int32_t ID = 0;
  // Localised.
  Str Name;
  bool IsElite = false;
  // A summon counts as a real unit.
  bool SummonIsRealyUnit = false;
  // Model resource.
  Str FileName;
  // Background picture of the unit's big skill.
  Str BigSkillBg;
  Ref<LaunchEffect> SpawnEffect;
  Ref<LaunchEffect> DeadEffect;
  Ref<LaunchEffect> RemovedEffect;
  Ref<LaunchEffect> CrushEffect;
  Ref<LaunchEffect> DamageEffect;
  float BodyScale = 1;
  float BodyHeight = 0;
  // Body radius (collision).
  float BodySize = 1;
  // Radius within which the body can be hit.
  float BodyHitSize = 1;
  // Guard (aggro) distance.
  float GuardRange = 100;
  // Farthest chase distance; 0 means unlimited.
  float GuardRangeLimit = 0;
  // Radius within which a unit entering battle alerts its neighbours; 0
  // means none.
  float GuardRangeGroup = 5;
  // Interval of out-of-battle recovery, ms.
  int32_t RecoveryIntervalMS = 1000;
  // Per second.
  int32_t HealthRecoveryPoint = 0;
  int32_t ManaRecoveryPoint = 0;
  int32_t Weight = 1;
  bool IsMoveable = true;
  bool IsTurnable = true;
  bool IsCanBeTarget = true;
  // Distance per second.
  float MoveSpeedSEC = 6;
  // Radians per second; NaN (bits 0x7FC00000) means not set.
  float TurnSpeedSEC;
  // Hit-stun time, ms.
  int32_t DamageTimeMS = 10;
  // The normal attack.
  Ref<LaunchSkill> BaseSkillID;
  Ref<List<Ref<LaunchSkill>>> Skills;
  Ref<List<Ref<LaunchTrigger>>> Triggers;
  // The spell launch point (muzzle): height, and distance from the body
  // centre.
  float LaunchSpellHeight = 0;
  float LaunchSpellRadius = 0;
  // Spell launched on death (self-destruct).
  Ref<LaunchSpell> DeadLaunchSpell;
  int32_t HealthPoint = 100;
  int32_t ManaPoint = 100;
  int32_t StaminaPoint = 100;
  int32_t GenExp = 0;
  Ref<List<Ref<DropItemList>>> DropItemsSet;
  // Money gained when the unit is killed.
  int32_t DropMoney = 0;
  int32_t InventorySize = 1;
  Ref<List<Ref<InventoryItem>>> InventoryList;
  // Life time of a summoned unit, ms.
  int32_t LifeTimeMS = 0;
  // Delay before the unit is active after appearing (its birth animation).
  int32_t SpawnTimeMS = 0;
  // Time a dead body stays and can still be hit.
  int32_t DeadTimeMS = 0;
  // Time until rebirth after death; 0 means never.
  int32_t RebirthTimeMS = 0;
  // A free tag for scripts.
  Str UserTag;
  // Made at run time (for example from player data).
  bool IsDynamic = false;
  // Ids of the unit event templates bound to the unit.
  Ref<List<int32_t>> Events;
  Ref<IUnitProperties> Properties;
  // Custom text fields.
  Ref<Array<Str>> Attributes;

  int32_t TemplateID() const override { return ID; }
  int32_t GetID() const { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  bool IsSummonType() const { return UType == UnitType::TYPE_SUMMON; }
  bool IsSummon() const { return UType == UnitType::TYPE_SUMMON; }
  bool IsPet() const { return UType == UnitType::TYPE_PET; }
  int32_t UTypeAsInt() const { return static_cast<int32_t>(UType); }
  bool IdleRecover() const { return RecoveryIntervalMS > 0; }
  bool HasBigSkillBg() const { return !BigSkillBg.IsNull() && !BigSkillBg.view().empty(); }

  // BaseSkillID when it grants `skillID`; else the first entry of Skills
  // that does; else null.
  Ref<LaunchSkill> GetSkillByID(int32_t skillID) const;

  // A new template with every field: the five effects, BaseSkillID, the
  // record lists, Events, Properties and Attributes copied deep (records
  // keep their serials); DeadLaunchSpell and the strings shared.
  Ref<UnitInfo> CloneUnitInfo() const;
  Ref<CommonLang::Object> Clone() const override { return CloneUnitInfo(); }

  // Name + "(" + ID + ")".
  Str ToString() const override;

  // UType, IsKillByLauncherDead, ID, Name, IsElite, SummonIsRealyUnit,
  // FileName, BigSkillBg; SpawnEffect, DeadEffect, DamageEffect; BodyScale,
  // BodyHeight, BodySize, BodyHitSize, GuardRange, MoveSpeedSEC,
  // IsMoveable, IsCanBeTarget; BaseSkillID, Skills; LaunchSpellHeight,
  // LaunchSpellRadius, DeadLaunchSpell, LifeTimeMS; Properties. Reading
  // sets exactly these and leaves every other field as it was; Properties
  // is read into the template's own block (an id of 0 leaves none).
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
