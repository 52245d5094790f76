#include "base/lang/object.h"

namespace CommonLang {

Str Object::ToString() const { return Str("CommonLang.Object"); }

int32_t Object::GetHashCode() const {
  const auto p = reinterpret_cast<uintptr_t>(this);
  return static_cast<int32_t>(static_cast<uint32_t>(p >> 4) ^ static_cast<uint32_t>(p >> 36));
}

}  // namespace CommonLang
