#pragma once

// SkillTemplate: a skill, a queue of timed unit actions (UnitActionData)
// with its cool-down, range, target kind, costs and the game's extension
// properties. The catalogue keeps skill templates by id; they are shared and
// read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"
#include "zone/data/template_data.h"

namespace CommonAI::Zone {

using CommonLang::Array;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class UnitActionData;

class SkillTemplate : public CommonLang::Object,
                      public ITemplateData,
                      public CommonLang::ICloneable,
                      public CommonLang::IExternalizable {
  CL_REFLECT(SkillTemplate)
  // The kind of target a skill (or spell) expects.
  enum class CastTarget : uint8_t {
    Enemy = 0,
    Alias = 1,  // allies
    Self = 2,
    PetForMaster = 3,
    EveryOne = 4,
    NA = 5,
    AlliesExcludeSelf = 6,
    AlliesIncludeSelf = 7,
    EveryOneExcludeSelf = 8,
    SceneValidArea = 9,
  };
  CL_NESTED_ENUM_DECLARE(CastTarget);

  // The shape the player picks on launch.
  enum class SelectRange : uint8_t { NA = 0, Round = 1, Line = 2, Rect = 3, Fan = 4 };
  CL_NESTED_ENUM_DECLARE(SelectRange);

  // Both take Properties from the installed factory.
  SkillTemplate();
  explicit SkillTemplate(int32_t id);

  int32_t ID = 0;
  Str Name;
  int32_t CoolDownMS = 30;
  bool FirstCoolDown = false;
  // Share of the cool-down at start: 1 full, 0 none.
  float FirstCoolDownPercent = 1;
  Str IconName;
  Ref<List<Ref<UnitActionData>>> ActionQueue;
  // The action time is the cool-down.
  bool IsCoolDownWithAction = false;
  // May interrupt other skills and the hit state.
  bool IsCounter = false;
  int32_t ActionPriority = 0;
  float ActionSpeedRate = 1;
  // Model scale while the skill runs (client only).
  float BodyScale = 1;
  bool IsManuallyCancelable = false;
  // Each launch plays one action of the queue (combo).
  bool IsSingleAction = false;
  int32_t SingleActionCoolDownMS = 500;
  float AttackRange = 3;
  // Radians; 0 means a single target.
  float AttackAngle = 0;
  bool AttackMustBeInRange = true;
  float AttackKeepRange = 0;
  // Close-combat skill.
  bool IsDresserSkill = true;
  // Spells start from the caster's body.
  bool IsLaunchBody = true;
  int32_t ChantTimeMS = 0;
  CastTarget ExpectTarget = CastTarget::Enemy;
  bool IsSelectRange = false;
  SelectRange SelectRangeType = SelectRange::NA;
  float SelectRangeSize = 0;
  int32_t CostHP = 0;
  int32_t CostMP = 0;
  Ref<ISkillProperties> Properties;

  int32_t TemplateID() const override { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // The first action of the queue with that name, or null.
  Ref<UnitActionData> GetActionByName(const Str& name) const;
  // CoolDownMS * max(0, 1 - fastCastRate) in single precision, truncated.
  int32_t ToUnitSkillTotalTime(float fastCastRate) const;
  // The sum of the actions' times.
  int32_t ActionQueueTimeMS() const;
  // Each action's time, in queue order.
  Ref<Array<int32_t>> ActionQueueTimeArray() const;

  // Every field; the queue as a new list of cloned actions, Properties cloned.
  Ref<SkillTemplate> CloneSkillTemplate() const;
  Ref<CommonLang::Object> Clone() const override { return CloneSkillTemplate(); }

  Str ToString() const override;
  // IconName, IsManuallyCancelable, CostHP and EditorPath are not part of
  // the binary form; reading leaves them at what the record held.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
