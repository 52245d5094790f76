/*
 * Hashes text keys by content, throwing on an absent text before any hashing.
 */
#include "config/enum_comparer.h"

#include "base/lang/exceptions.h"
#include "config/config_value_hash.h"

std::int32_t EnumComparer::GetHashCode(const CommonLang::Str& obj) const {
  if (obj.IsNull()) throw CommonLang::ArgumentNullException("obj");
  return ConfigHashText(obj);
}
