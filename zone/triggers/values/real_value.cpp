#include "zone/triggers/values/real_value.h"

#include <fmt/format.h>
#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(RealValue, "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue", IEditorValue) {
  t.Attr<DescAttribute>("小数点型");
}

CL_TYPE(RealValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+VALUE", RealValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
}

float RealValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str RealValue::VALUE::ToString() const {
  return RealText(Value);
}

Str RealText(float value) {
  return Str(fmt::format("{}", value));
}

void RegisterRealKinds(CommonLang::CodeModule& module) {
  module.Add<RealValue, RealValue::VALUE>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
