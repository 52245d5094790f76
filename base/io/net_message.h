#pragma once

// IMessage: a record that travels as a network message; it carries an s32
// MessageID beside its fields. NetMessage: the abstract base of the
// battle-server messages, with a plain MessageID (0 when made). NetMessage
// writes nothing itself: a subclass decides whether MessageID is one of
// its fields (requests and responses write it first, notifications not).

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"

namespace CommonLang {

class IMessage : public IExternalizable {
  CL_REFLECT_STATIC(IMessage)
  ~IMessage() override = default;
  virtual int32_t MessageID() const = 0;
  virtual void SetMessageID(int32_t id) = 0;
};

class NetMessage : public Object, public IMessage {
  CL_REFLECT(NetMessage)
  int32_t MessageID() const override { return mMessageID; }
  void SetMessageID(int32_t id) override { mMessageID = id; }

 private:
  int32_t mMessageID = 0;
};

}  // namespace CommonLang
