#include "zone/triggers/values/integer_value.h"

#include <string>
#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(IntegerValue, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue", IEditorValue) {
  t.Attr<DescAttribute>("整形");
}

CL_TYPE(IntegerValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+VALUE",
        IntegerValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
}

int32_t IntegerValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str IntegerValue::VALUE::ToString() const {
  return Str(std::to_string(Value));
}

void RegisterIntegerKinds(CommonLang::CodeModule& module) {
  module.Add<IntegerValue, IntegerValue::VALUE>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
