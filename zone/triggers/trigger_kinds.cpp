#include "zone/triggers/trigger_kinds.h"

#include "base/binding/desc_attributes.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_TYPE(SceneInitialized, "CommonAI.Zone.ZoneEditor.EventTrigger.SceneInitialized",
        AbstractTrigger) {
  t.Attr<DescAttribute>("场景初始化", "场景");
}

Str SceneInitialized::ToString() const {
  return Str("当场景初始化时");
}

void SceneInitialized::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  if (Instance::InstanceZone* zone = api.ZoneAPI()) api.listen_SceneInit(args, *zone);
}

CL_TYPE(BindingUnitDamaged, "CommonAI.Zone.ZoneEditor.EventTrigger.BindingUnitDamaged",
        AbstractTrigger) {
  t.Attr<DescAttribute>("绑定的单位受到伤害", "单位触发器 - 绑定的单位");
}

Str BindingUnitDamaged::ToString() const {
  return Str("当(绑定的单位)受到伤害");
}

// A scene script has no bound unit and hears nothing.
void BindingUnitDamaged::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  if (Instance::InstanceUnit* unit = api.UnitAPI()) api.listen_SpecifyUnitDamaged(args, *unit);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void RegisterTriggerKinds(CommonLang::CodeModule& module) {
  module.Add<SceneInitialized, BindingUnitDamaged>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
