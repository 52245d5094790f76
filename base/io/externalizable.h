#pragma once

// IExternalizable: a record that writes and reads its own fields on the
// binary (or text) record streams. The order of the calls in
// WriteExternal is the record's format.
//
// IExternalizableFactory: how a stream turns a record's class into its s32
// type id and back (the message type registry is the system's one).

#include <cstdint>

#include "base/binding/type_meta.h"

namespace CommonLang {

class IOutputStream;
class IInputStream;

class IExternalizable {
 public:
  static const TypeMeta& StaticType();
  virtual ~IExternalizable() = default;
  virtual void WriteExternal(IOutputStream& output) = 0;
  virtual void ReadExternal(IInputStream& input) = 0;
};

class IExternalizableFactory {
 public:
  virtual ~IExternalizableFactory() = default;
  // The id of a record class; 0 when the class is unknown.
  virtual int32_t GetTypeID(const TypeMeta& type) = 0;
  // The record class of an id; null when the id is unknown.
  virtual const TypeMeta* GetType(int32_t id) = 0;
};

}  // namespace CommonLang
