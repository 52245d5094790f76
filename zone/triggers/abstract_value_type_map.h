#pragma once

// AbstractValueTypeMap: the table of value families of the event-script
// language (the descriptions of the families' types, in a fixed order).
// The table is built once and then only read; safe from any thread.

#include "base/binding/type_desc_attribute.h"
#include "base/binding/type_meta.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class AbstractValueTypeMap {
 public:
  AbstractValueTypeMap() = delete;

  // Returns the description of the first family, in table order, whose
  // type is `type` or a base of it; null when none is. The table holds no
  // family here, so the answer is null.
  static CommonLang::Ref<CommonLang::TypeDescAttribute> GetBaseValueType(
      const CommonLang::TypeMeta& type);
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
