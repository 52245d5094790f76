#pragma once

// UnitTriggerTemplate: a passive trigger a unit runs. It lists trigger
// events (trigger_events.h), combines them with AND or OR, limits how
// often it fires (cool-down, or a launch count) and says what it does when
// it fires: launch a skill, add a buff, launch a spell, show an effect. A
// unit gets one through a LaunchTrigger record and runs its own copy
// (CloneUnitTriggerTemplate).
//
// The catalogue's templates are shared and read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/properties.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_data.h"
#include "zone/data/template_records.h"
#include "zone/data/trigger_events.h"

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class UnitTriggerTemplate : public CommonLang::Object,
                            public ITemplateData,
                            public CommonLang::ICloneable,
                            public CommonLang::IExternalizable {
  CL_REFLECT(UnitTriggerTemplate)
  // Takes Properties from the installed factory.
  UnitTriggerTemplate();

  int32_t ID = 0;
  // Localised.
  Str Name;
  // Time after firing before it may fire again, ms.
  int32_t CoolDownTimeMS = 10000;
  // How often it may fire; 0 means no limit (the cool-down applies then).
  int32_t CanLanuchCount = 0;
  // AND: every event must hold; OR: any one.
  CommonLang::Formula::TriggerCondition TriggerCondition =
      CommonLang::Formula::TriggerCondition::AND;
  Ref<List<Ref<BaseTriggerEvent>>> Triggers;
  Ref<LaunchSkill> DoSkill;
  Ref<LaunchBuff> DoBuff;
  Ref<LaunchSpell> DoSpell;
  Ref<LaunchEffect> DoEffect;
  Ref<IUnitTriggerProperties> Properties;

  int32_t TemplateID() const override { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // The copy a unit runs: a new template (so AND, no launch count and a
  // fresh Properties block), then EditorPath, ID, Name and CoolDownTimeMS,
  // clones of the events and of the four deeds.
  Ref<UnitTriggerTemplate> CloneUnitTriggerTemplate() const;
  Ref<CommonLang::Object> Clone() const override { return CloneUnitTriggerTemplate(); }

  // The editor's one-line text: the events' texts joined by " 并且 ", then
  // "，" and the text of each deed present; empty without events.
  Str FunctionText() const;
  // Name + "(" + ID + ")".
  Str ToString() const override;

  // CanLanuchCount, TriggerCondition and Properties are not part of the
  // binary form; reading leaves them as they were. A none event in the
  // list is dropped on reading.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
