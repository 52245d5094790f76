#include "zone/triggers/unit_actions.h"

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/kind_registration.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_TYPE(UnitAddBuffAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddBuffAction",
        AbstractAction) {
  t.Attr<DescAttribute>("给单位添加BUFF", "单位");
  CL_FIELDS(t, BuffTemplateID);
  t.Member("BuffTemplateID").Attr<DescAttribute>("Buff模板ID");
}

Str UnitAddBuffAction::ToString() const {
  // "触发的单位" is the text of the triggering-unit expression.
  return Str(CommonLang::Format("给({0})添加BUFF({1})", {"触发的单位", BuffTemplateID}));
}

void UnitAddBuffAction::DoAction(EventTriggerAdapter&, const EventArguments& args) {
  if (args.TriggingUnit != nullptr) args.TriggingUnit->AddBuff(BuffTemplateID);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void RegisterUnitActionKinds(CommonLang::CodeModule& module) {
  module.Add<UnitAddBuffAction>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
