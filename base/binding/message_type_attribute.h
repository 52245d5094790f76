#pragma once

// MessageTypeAttribute: the class attribute that gives a record class its
// s32 type id on the wire. A non-zero id is the class's fixed id; 0 means
// none, and the registry then numbers the class itself (see
// MessageFactoryGenerator and MessageTypeFactory).
//
// Immutable once made, so it may be read from any thread.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/binding/type_meta.h"

namespace CommonLang {

class MessageTypeAttribute : public Attribute {
  CL_REFLECT(MessageTypeAttribute)
  explicit MessageTypeAttribute(int32_t messageType) : mMessageTypeID(messageType) {}

  // Returns the fixed id, or 0 when the class has none.
  int32_t MessageTypeID() const { return mMessageTypeID; }

 private:
  int32_t mMessageTypeID;
};

}  // namespace CommonLang
