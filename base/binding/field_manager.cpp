/*
 * Stores field maps in two levels, by object type and then by field type, creating the inner table
 * when an object type is first seen.
 */
#include "base/binding/field_manager.h"

#include "base/lang/exceptions.h"

namespace CommonLang {

void FieldManager::AddFieldsMap(const Ref<FieldsMap>& fm) {
  if (fm == nullptr) throw ArgumentNullException("fm");
  Ref<ByFieldType> inner = AllMaps.Get(fm->ObjectType);
  if (inner == nullptr) {
    inner = New<ByFieldType>();
    AllMaps.Put(fm->ObjectType, inner);
  }
  inner->Put(fm->FieldType, fm);
}

Ref<FieldsMap> FieldManager::GetFields(const TypeMeta& objectType,
                                       const TypeMeta& fieldType) const {
  // Keys are description addresses, so types match by identity, not name.
  const Ref<ByFieldType> inner = AllMaps.Get(&objectType);
  return inner != nullptr ? inner->Get(&fieldType) : nullptr;
}

}  // namespace CommonLang
