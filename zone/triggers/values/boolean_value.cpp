#include "zone/triggers/values/boolean_value.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(BooleanValue, "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue", IEditorValue) {
  t.Attr<DescAttribute>("布尔型");
}

CL_TYPE(BooleanValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+VALUE",
        BooleanValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
}

bool BooleanValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str BooleanValue::VALUE::ToString() const {
  return Str(Value ? "True" : "False");
}

void RegisterBooleanKinds(CommonLang::CodeModule& module) {
  module.Add<BooleanValue, BooleanValue::VALUE>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
