/*
 * Describes the flag enumeration and the attribute for reflection, with Prop as the attribute's
 * one listed field.
 */
#include "base/binding/xml_serializable_attribute.h"

namespace CommonLang {

CL_ENUM(XmlSerializableProperty, "CommonLang.XmlSerializableProperty", Mark, IgnoreClone,
        NoSerialize) {}

CL_TYPE(XmlSerializableAttribute, "CommonLang.XmlSerializableAttribute", Attribute) {
  CL_FIELDS(t, Prop);
}

}  // namespace CommonLang
