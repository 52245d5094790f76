/*
 * Keeps one static table that pairs each value family's type with a function making its default
 * expression, and answers the lookups from it. The descriptions are derived from that table on
 * first use and keep its order. Finding a value's family accepts derived types, while making a
 * default demands the family type itself.
 */
#include "zone/triggers/abstract_value_type_map.h"

#include <array>

#include "base/math/vector2.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::TypeDescAttribute;
using CommonLang::TypeMeta;

namespace {

// Refers to the type's own TypeMeta instead of copying it, because MakeDefault compares addresses.
struct Family {
  const TypeMeta& type;
  Ref<Object> (*makeDefault)();  // null: no default
};

// Returns every kind as Ref<Object>, so that makers of different kinds fit one function pointer
// type.
template <class K>
Ref<Object> Make() {
  return New<K>();
}

// Built inside the function, so the StaticType calls run on first use and not during static
// initialization. The array size is fixed: an eleventh family needs the 10 raised too.
const std::array<Family, 10>& Families() {
  static const std::array<Family, 10> families{{
      {StringValue::StaticType(), &Make<StringValue::VALUE>},
      {IntegerValue::StaticType(), &Make<IntegerValue::VALUE>},
      {RealValue::StaticType(), &Make<RealValue::VALUE>},
      {BooleanValue::StaticType(), &Make<BooleanValue::VALUE>},
      {UnitValue::StaticType(), &Make<UnitValue::NA>},
      {ItemValue::StaticType(), &Make<ItemValue::NA>},
      {FlagValue::StaticType(), &Make<FlagValue::NA>},
      {PositionValue::StaticType(), &Make<PositionValue::VALUE>},
      {ItemTemplateValue::StaticType(), &Make<ItemTemplateValue::Template>},
      {BuffTemplateValue::StaticType(), nullptr},
  }};
  return families;
}

}  // namespace

const std::vector<Ref<TypeDescAttribute>>& AbstractValueTypeMap::DescTypes() {
  static const std::vector<Ref<TypeDescAttribute>> descs = [] {
    std::vector<Ref<TypeDescAttribute>> made;
    made.reserve(Families().size());
    for (const Family& family : Families()) made.push_back(New<TypeDescAttribute>(family.type));
    return made;
  }();
  return descs;
}

// For IntegerValue::VALUE the StringValue entry does not match and the IntegerValue entry does, so
// that second description is returned.
Ref<TypeDescAttribute> AbstractValueTypeMap::GetBaseValueType(const TypeMeta& type) {
  for (const Ref<TypeDescAttribute>& desc : DescTypes())
    if (desc->DataType->IsAssignableFrom(type)) return desc;
  return nullptr;
}

// Compares identity, not inheritance: IntegerValue itself gives a new IntegerValue::VALUE, but
// passing IntegerValue::VALUE gives null. Each call makes a new object, so two slots never share a
// default.
Ref<Object> AbstractValueTypeMap::MakeDefault(const TypeMeta& type) {
  for (const Family& family : Families())
    if (&family.type == &type)
      return family.makeDefault != nullptr ? family.makeDefault() : nullptr;
  return nullptr;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
