/*
 * Gives objects their default type description, text and identity hash; the text goes through the
 * virtual type lookup, so overriding that lookup changes it too.
 */
#include "base/lang/object.h"

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"

namespace CommonLang {

const TypeMeta& Object::GetTypeMeta() const { return ObjectType(); }

Str Object::ToString() const { return Str(GetTypeMeta().FullName()); }

int32_t Object::GetHashCode() const {
  const auto p = reinterpret_cast<uintptr_t>(this);
  return static_cast<int32_t>(static_cast<uint32_t>(p >> 4) ^ static_cast<uint32_t>(p >> 36));
}

}  // namespace CommonLang
