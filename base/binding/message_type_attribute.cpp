/*
 * Describes the attribute for reflection: its constructor from one int32 and the MessageTypeID
 * property, read through the getter.
 */
#include "base/binding/message_type_attribute.h"

#include "base/binding/type_builder.h"

namespace CommonLang {

CL_TYPE(MessageTypeAttribute, "CommonLang.MessageTypeAttribute", Attribute) {
  t.Constructor<int32_t>();
  t.Property("MessageTypeID", &MessageTypeAttribute::MessageTypeID);
}

}  // namespace CommonLang
