#pragma once

// MessageTypeFactory: a process-wide message type registry that registers
// a record class lazily, the first time its id is asked for. A class's id
// is the fixed id of the MessageTypeAttribute declared on the class
// itself; without one (or with id 0) it is HashString of its full name.
// The tables only grow.
//
// Threading: one instance for the process, made on first use. Every
// lookup and registration holds the tables' lock, so any thread may ask
// at any time; two threads asking for a new class at once register it
// once.

#include <cstdint>
#include <mutex>

#include "base/binding/message_type_attribute.h"
#include "base/binding/type_meta.h"
#include "base/containers/hash_map.h"
#include "base/io/externalizable.h"
#include "base/lang/str.h"
#include "base/log/logger.h"

namespace CommonLang {

class MessageTypeFactory : public IExternalizableFactory {
 public:
  MessageTypeFactory(const MessageTypeFactory&) = delete;
  MessageTypeFactory& operator=(const MessageTypeFactory&) = delete;

  // Returns the one instance.
  static MessageTypeFactory& Instance();

  // Returns the class's id, registering it first when it is unknown. A
  // registration that fails is logged at ERROR and gives 0.
  int32_t GetTypeID(const TypeMeta& type) override;
  // Returns the registered class of `id`, or null.
  const TypeMeta* GetType(int32_t id) override;

  // Registers `type` and returns its id. Throws Exception when the class
  // is not IExternalizable, or when its id is held already (by any class,
  // itself included).
  static int32_t RegistClass(const TypeMeta& type);
  // Returns the MessageTypeAttribute declared on `type` itself (base
  // classes are not searched), or null.
  static Ref<MessageTypeAttribute> GetMessageType(const TypeMeta& type);
  // Returns the 31-bit hash of `str` over its UTF-16 units:
  // h = h * 131 + c modulo 2^32, then bit 31 cleared.
  static int32_t HashString(const Str& str);

 private:
  MessageTypeFactory();

  struct Tables;
  static Tables& State();
  // Registers `type`. REQUIRES: the tables' lock is held.
  static int32_t RegistLocked(Tables& tables, const TypeMeta& type);
};

}  // namespace CommonLang
