#pragma once

// Catgorys: the concrete subclasses of one base class grouped by the
// category of their descriptions, for editors that list them by category.
//
// One index per base class is built on first request and kept for the
// life of the process (GetCatgory is thread-safe). An index is read-only
// once built; the lists it hands out are shared and must not be changed.

#include <atomic>
#include <mutex>
#include <vector>

#include "base/binding/type_desc_attribute.h"
#include "base/binding/type_meta.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/str.h"

namespace CommonLang {

class Catgorys : public Object {
 public:
  using TypeList = List<Ref<TypeDescAttribute>>;

  // Returns the process-wide index of `baseType`, building it on first
  // request.
  static Ref<Catgorys> GetCatgory(const TypeMeta& baseType);

  // Builds an index from the concrete subclasses registered now: the
  // categories in the order the full-name-sorted subclasses first use
  // them, each listing its types in full-name order. Subclasses without a
  // description are left out.
  explicit Catgorys(const TypeMeta& baseType);

  // Category texts in order of first use.
  const List<Str>& CatgoryNames() const { return catgorysName; }
  // Returns the types of category `name`; null when it does not occur.
  Ref<const TypeList> GetCatgoryTypes(const Str& name) const;
  // Returns the entry of `type` (whose DataType is `type`) in its
  // description's category; null when it has none.
  Ref<TypeDescAttribute> GetTypeDescAttribute(const TypeMeta& type) const;

  // The base class. Reassigning it does not rebuild the index.
  const TypeMeta* BaseType() const { return mBaseType.load(std::memory_order_acquire); }
  void SetBaseType(const TypeMeta* type) { mBaseType.store(type, std::memory_order_release); }

 private:
  std::vector<const TypeMeta*> triggerTypes;
  HashMap<Str, Ref<TypeList>> catgorysMap;
  List<Str> catgorysName;
  std::atomic<const TypeMeta*> mBaseType;
};

}  // namespace CommonLang
