#pragma once

// XmlSerializableAttribute: marks a property for the object-XML binding.
// Fields take part in binding unmarked; a property only when it carries
// this attribute on its own declaration. Zone templates mark their
// EditorPath with Mark; serial-numbered data marks SerialNumber with
// IgnoreClone, so a clone never copies a serial number.

#include <cstdint>

#include "base/binding/type_builder.h"

namespace CommonLang {

// Flags, stored as an unsigned 32-bit value.
enum class XmlSerializableProperty : uint32_t {
  Mark = 0,         // takes part in binding
  IgnoreClone = 1,  // skipped both ways when cloning
  NoSerialize = 2,  // never written or read
};
CL_ENUM_DECLARE(XmlSerializableProperty);

class XmlSerializableAttribute : public Attribute {
  CL_REFLECT(XmlSerializableAttribute)
  explicit XmlSerializableAttribute(XmlSerializableProperty attr) : Prop(attr) {}

  // True iff bit 0 of Prop is set.
  bool IgnoreClone() const { return (static_cast<uint32_t>(Prop) & 1u) != 0; }
  // True iff bit 1 of Prop is set.
  bool NoSerialize() const { return (static_cast<uint32_t>(Prop) & 2u) != 0; }

  XmlSerializableProperty Prop;
};

}  // namespace CommonLang
