/*
 * Gives message classes an id on demand: the fixed id of their attribute, or else a hash of the
 * full name, so that it depends on no registration order. All instances share the one Tables
 * object, and its lock covers each lookup and registration. RegistClass throws when a class is
 * refused; GetTypeID registers an unknown class itself, and logs a refusal and returns 0.
 */
#include "base/binding/message_type_factory.h"

#include <string>

#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"

namespace CommonLang {

struct MessageTypeFactory::Tables {
  Ref<Logger> log = LoggerFactory::GetLogger("MessageTypeFactory");
  std::mutex lock;  // guards typecls and typeids
  HashMap<int32_t, const TypeMeta*> typecls;
  HashMap<const TypeMeta*, int32_t> typeids;
};

MessageTypeFactory::MessageTypeFactory() = default;

MessageTypeFactory::Tables& MessageTypeFactory::State() {
  static Tables* tables = new Tables();  // lives for the process
  return *tables;
}

MessageTypeFactory& MessageTypeFactory::Instance() {
  static MessageTypeFactory* instance = new MessageTypeFactory();  // lives for the process
  return *instance;
}

Ref<MessageTypeAttribute> MessageTypeFactory::GetMessageType(const TypeMeta& type) {
  for (const auto& a : type.Attributes())
    if (auto hit = std::dynamic_pointer_cast<MessageTypeAttribute>(a)) return hit;
  return nullptr;
}

// Base-131 hash over UTF-16 units: "AB" gives 65 * 131 + 66 = 8581. The mask clears bit 31, so the
// result is never negative.
int32_t MessageTypeFactory::HashString(const Str& str) {
  uint32_t h = 0;
  for (const char16_t c : str.ToUtf16()) h = h * 131u + c;  // wraps modulo 2^32
  return static_cast<int32_t>(h & 0x7fffffffu);
}

// REQUIRES: the caller holds tables.lock, which is not recursive. Each check comes before the two
// Adds, so a throw leaves both tables as they were. Registering a class twice also throws, as its
// own id is taken.
int32_t MessageTypeFactory::RegistLocked(Tables& tables, const TypeMeta& type) {
  const Ref<MessageTypeAttribute> attribute = GetMessageType(type);
  int32_t id = attribute != nullptr ? attribute->MessageTypeID() : 0;
  if (id == 0) id = HashString(Str(type.FullName()));
  if (!IExternalizable::StaticType().IsAssignableFrom(type))
    throw Exception("Type [" + type.FullName() + "] is not a IExternalizable !");
  if (const TypeMeta* const* holder = tables.typecls.Find(id))
    throw Exception("Type [" + type.FullName() + "] Already have a MessageID [" +
                    (*holder)->FullName() + "] !");
  tables.typecls.Add(id, &type);
  tables.typeids.Add(&type, id);
  return id;
}

int32_t MessageTypeFactory::RegistClass(const TypeMeta& type) {
  Tables& tables = State();
  int32_t id;
  {
    std::lock_guard<std::mutex> g(tables.lock);
    id = RegistLocked(tables, type);
  }
  // Logged after the lock is released, so other threads do not wait for it.
  tables.log->Info("Add Message Type : " + type.FullName() + " -> " + std::to_string(id));
  return id;
}

int32_t MessageTypeFactory::GetTypeID(const TypeMeta& type) {
  Tables& tables = State();
  int32_t id;
  try {
    std::lock_guard<std::mutex> g(tables.lock);
    if (const int32_t* known = tables.typeids.Find(&type)) return *known;
    // Registered under the same lock as the lookup, so two threads asking
    // for a new class at once register it once.
    id = RegistLocked(tables, type);
  } catch (const std::exception& e) {
    tables.log->Error(ErrorMessage(e), e);
    return 0;
  }
  tables.log->Info("Add Message Type : " + type.FullName() + " -> " + std::to_string(id));
  return id;
}

// Looks up only: a class is found here once RegistClass or GetTypeID has registered it.
const TypeMeta* MessageTypeFactory::GetType(int32_t id) {
  Tables& tables = State();
  std::lock_guard<std::mutex> g(tables.lock);
  return tables.typecls.Get(id);
}

}  // namespace CommonLang
