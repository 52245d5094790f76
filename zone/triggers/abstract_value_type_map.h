#pragma once

// AbstractValueTypeMap: the table of value families of the event-script
// language (the descriptions of the families' types, in a fixed order),
// which names the family of a stored value and makes an editor's default
// expression for an empty slot of a family. The skill and spell template
// families are not in it.
//
// Threading: the table is built once, on first use (safely when several
// threads reach it together), and then only read.

#include <vector>

#include "base/binding/type_desc_attribute.h"
#include "base/binding/type_meta.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class AbstractValueTypeMap {
 public:
  AbstractValueTypeMap() = delete;

  // The ten descriptions in table order: StringValue, IntegerValue,
  // RealValue, BooleanValue, UnitValue, ItemValue, FlagValue,
  // PositionValue, ItemTemplateValue, BuffTemplateValue.
  static const std::vector<CommonLang::Ref<CommonLang::TypeDescAttribute>>& DescTypes();

  // The description of the first family, in table order, whose type is
  // `type` or a base of it; null when none is.
  static CommonLang::Ref<CommonLang::TypeDescAttribute> GetBaseValueType(
      const CommonLang::TypeMeta& type);

  // A new default expression of exactly the family `type`; null for any
  // other type (a kind of a family included) and for BuffTemplateValue,
  // which has no default.
  static CommonLang::Ref<CommonLang::Object> MakeDefault(const CommonLang::TypeMeta& type);
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
