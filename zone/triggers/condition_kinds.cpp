#include "zone/triggers/condition_kinds.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_TYPE(AlwaysTrue, "CommonAI.Zone.ZoneEditor.EventTrigger.AlwaysTrue", AbstractCondition) {
  t.Attr<DescAttribute>("总是可以", "布尔");
}

Str AlwaysTrue::ToString() const {
  return Str("总是可以");
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

bool AlwaysTrue::Test(EventTriggerAdapter&, const EventArguments&) {
  return true;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
