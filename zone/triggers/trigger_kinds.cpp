#include "zone/triggers/trigger_kinds.h"

#include "base/binding/desc_attributes.h"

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

CL_TYPE(BindingUnitDamaged, "CommonAI.Zone.ZoneEditor.EventTrigger.BindingUnitDamaged",
        AbstractTrigger) {
  t.Attr<DescAttribute>("绑定的单位受到伤害", "单位触发器 - 绑定的单位");
}

Str BindingUnitDamaged::ToString() const {
  return Str("当(绑定的单位)受到伤害");
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
