#pragma once

// FieldManager: every field map, keyed by owner class and then by value
// type. Lookups are exact: no base-class and no compatible-type search.
//
// Threading: build it on one thread (AddFieldsMap is not synchronised).
// Once it is built and published to other threads (for example through a
// static initialiser or before they start), it is only read, and any
// number of threads may call GetFields at once without a lock.

#include "base/binding/fields_map.h"
#include "base/binding/type_meta.h"
#include "base/containers/hash_map.h"

namespace CommonLang {

class FieldManager : public Object {
 public:
  FieldManager() = default;

  // Stores `fm` under its ObjectType and FieldType, replacing the table
  // stored there before. REQUIRES: no thread reads the manager meanwhile.
  void AddFieldsMap(const Ref<FieldsMap>& fm);
  // Returns the table stored under exactly this pair; null when none.
  Ref<FieldsMap> GetFields(const TypeMeta& objectType, const TypeMeta& fieldType) const;

 private:
  using ByFieldType = HashMap<const TypeMeta*, Ref<FieldsMap>>;
  HashMap<const TypeMeta*, Ref<ByFieldType>> AllMaps;
};

}  // namespace CommonLang
