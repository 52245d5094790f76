#include "zone/triggers/flow_actions.h"

#include "base/binding/desc_attributes.h"
#include "zone/triggers/kind_registration.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_TYPE(DoNoting, "CommonAI.Zone.ZoneEditor.EventTrigger.DoNoting", AbstractAction) {
  t.Attr<DescAttribute>("什么都不做", "Nothing");
}

Str DoNoting::ToString() const {
  return Str("什么都不做");
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void DoNoting::DoAction(EventTriggerAdapter&, const EventArguments&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void RegisterFlowActionKinds(CommonLang::CodeModule& module) {
  module.Add<DoNoting>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
