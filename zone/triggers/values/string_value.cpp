#include "zone/triggers/values/string_value.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(StringValue, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue", IEditorValue) {
  t.Attr<DescAttribute>("字符串");
}

CL_TYPE(StringValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+VALUE",
        StringValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
}

CommonLang::Str StringValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str StringValue::VALUE::ToString() const {
  return Value.IsNull() ? Str("") : Value;
}

void RegisterStringKinds(CommonLang::CodeModule& module) {
  module.Add<StringValue, StringValue::VALUE>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
