#include "zone/triggers/values/flag_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/instance/instance_flag.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(FlagValue, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue", IEditorValue) {
  t.Attr<DescAttribute>("Flag");
}

CL_TYPE(FlagValue::NA, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+NA", FlagValue) {
  t.Attr<DescAttribute>("值 - 没有Flag", "值");
}

CommonLang::Ref<Instance::InstanceFlag> FlagValue::NA::GetValue(IEditorValueAdapter&,
                                                                const EventArguments&) {
  return nullptr;
}

Str FlagValue::NA::ToString() const {
  return Str("没有Flag");
}

CL_TYPE(FlagValue::EditorRegion, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+EditorRegion",
        FlagValue) {
  t.Attr<DescAttribute>("编辑器 - 区域", "编辑器");
  CL_FIELDS(t, EditorName);
}

CommonLang::Ref<Instance::InstanceFlag> FlagValue::EditorRegion::GetValue(IEditorValueAdapter&,
                                                                          const EventArguments&) {
  return nullptr;
}

Str FlagValue::EditorRegion::ToString() const {
  return Str("区域:") + EditorName;
}

CL_TYPE(FlagValue::EditorPoint, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+EditorPoint",
        FlagValue) {
  t.Attr<DescAttribute>("编辑器 - 路点", "编辑器");
  CL_FIELDS(t, EditorName);
}

CommonLang::Ref<Instance::InstanceFlag> FlagValue::EditorPoint::GetValue(IEditorValueAdapter&,
                                                                         const EventArguments&) {
  return nullptr;
}

Str FlagValue::EditorPoint::ToString() const {
  return Str("路点:") + EditorName;
}

CL_TYPE(FlagValue::EditorArea, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+EditorArea",
        FlagValue) {
  t.Attr<DescAttribute>("编辑器 - Area", "编辑器");
  CL_FIELDS(t, EditorName);
}

CommonLang::Ref<Instance::InstanceFlag> FlagValue::EditorArea::GetValue(IEditorValueAdapter&,
                                                                        const EventArguments&) {
  return nullptr;
}

Str FlagValue::EditorArea::ToString() const {
  return Str("Area:") + EditorName;
}

void RegisterFlagKinds(CommonLang::CodeModule& module) {
  module.Add<FlagValue, FlagValue::NA, FlagValue::EditorRegion, FlagValue::EditorPoint,
             FlagValue::EditorArea>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
