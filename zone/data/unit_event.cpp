/*
 * Defines a unit's event script: lists of local variables, triggers, conditions and actions, each
 * in a small wrapper class, plus a name and settings. Construction fills in a default script,
 * while cloning, writing and reading hand the whole event to the shared event script helpers.
 */
#include "zone/data/unit_event.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/template_manager.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;
namespace ET = ZoneEditor::EventTrigger;

CL_TYPE(UnitEvent::UnitLocalVars, "CommonAI.Zone.UnitEvent+UnitLocalVars") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(UnitEvent::UnitTriggers, "CommonAI.Zone.UnitEvent+UnitTriggers") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(UnitEvent::UnitConditions, "CommonAI.Zone.UnitEvent+UnitConditions") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(UnitEvent::UnitActions, "CommonAI.Zone.UnitEvent+UnitActions") {
  CL_FIELDS(t, Datas);
}

// Each wrapper creates its own list, so Datas can be added to as soon as the wrapper exists.
UnitEvent::UnitLocalVars::UnitLocalVars() : Datas(New<List<Ref<ET::LocalVar>>>()) {}
UnitEvent::UnitTriggers::UnitTriggers() : Datas(New<List<Ref<ET::AbstractTrigger>>>()) {}
UnitEvent::UnitConditions::UnitConditions() : Datas(New<List<Ref<ET::AbstractCondition>>>()) {}
UnitEvent::UnitActions::UnitActions() : Datas(New<List<Ref<ET::AbstractAction>>>()) {}

Str UnitEvent::UnitLocalVars::ToString() const {
  return ET::LocalVarsText(Datas);
}
Str UnitEvent::UnitTriggers::ToString() const {
  return ET::TriggersText(Datas);
}
Str UnitEvent::UnitConditions::ToString() const {
  return ET::ConditionsText(Datas);
}
Str UnitEvent::UnitActions::ToString() const {
  return ET::ActionsText(Datas);
}

CL_TYPE(UnitEvent, "CommonAI.Zone.UnitEvent", ET::IEventDataNode, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4502);
  CL_FIELDS(t, Name, Active, Comment, SavePath, DelayTimeMS, LocalVars, Triggers, Conditions,
            Actions);
}

UnitEvent::UnitEvent()
    : LocalVars(New<UnitLocalVars>()),
      Triggers(New<UnitTriggers>()),
      Conditions(New<UnitConditions>()),
      Actions(New<UnitActions>()) {
  // The wrappers are built in the initializer list, so their lists exist by now. A new event thus
  // starts with one trigger, one condition and one action, and no local variables.
  Triggers->Datas->Add(New<ET::BindingUnitDamaged>());
  Conditions->Datas->Add(New<ET::AlwaysTrue>());
  Actions->Datas->Add(New<ET::UnitAddBuffAction>());
}

// A null name becomes an empty text, so callers do not get a null Str.
Str UnitEvent::ToString() const {
  return Name.IsNull() ? Str("") : Name;
}

// No field is copied by hand here, unlike in the action records; the helper works with the codec
// of TemplateManager.
Ref<UnitEvent> UnitEvent::CloneUnitEvent() const {
  return ET::CloneEventScript(*this, TemplateManager::MessageCodec());
}

void UnitEvent::WriteExternal(CommonLang::IOutputStream& output) {
  ET::WriteEventScript(*this, output);
}

// Asks the helper for strict block reading.
void UnitEvent::ReadExternal(CommonLang::IInputStream& input) {
  ET::ReadEventScript(*this, input, ET::BlockReading::Strict);
}

}  // namespace CommonAI::Zone
