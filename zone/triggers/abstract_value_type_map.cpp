#include "zone/triggers/abstract_value_type_map.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CommonLang::Ref<CommonLang::TypeDescAttribute> AbstractValueTypeMap::GetBaseValueType(
    const CommonLang::TypeMeta&) {
  return nullptr;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
