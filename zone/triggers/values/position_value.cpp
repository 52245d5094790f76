#include "zone/triggers/values/position_value.h"

#include <fmt/format.h>
#include "base/binding/desc_attributes.h"
#include "zone/triggers/values/real_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(PositionValue, "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("地图坐标");
}

CL_TYPE(PositionValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+VALUE",
        PositionValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, X, Y);
}

CommonLang::Ref<CommonLang::Vector::Vector2> PositionValue::VALUE::GetValue(IEditorValueAdapter&,
                                                                            const EventArguments&) {
  return CommonLang::New<CommonLang::Vector::Vector2>(X, Y);
}

Str PositionValue::VALUE::ToString() const {
  return Str("坐标(") + RealText(X) + "," + RealText(Y) + ")";
}

void RegisterPositionKinds(CommonLang::CodeModule& module) {
  module.Add<PositionValue, PositionValue::VALUE>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
