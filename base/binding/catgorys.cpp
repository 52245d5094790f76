/*
 * Groups the described subclasses of a base type by category and keeps one finished index per base
 * in a mutex-guarded map. The constructor reads the descriptions; later lookups only search what
 * it stored and take no lock.
 */
#include "base/binding/catgorys.h"

#include "base/binding/desc_lookup.h"
#include "base/binding/reflection_util.h"

namespace CommonLang {
namespace {

struct CatgorysMapState {
  std::mutex lock;
  HashMap<const TypeMeta*, Ref<Catgorys>> map;
};

CatgorysMapState& CatgorysMap() {
  static auto* state = new CatgorysMapState();  // lives for the process
  return *state;
}

}  // namespace

Ref<Catgorys> Catgorys::GetCatgory(const TypeMeta& baseType) {
  CatgorysMapState& state = CatgorysMap();
  std::lock_guard<std::mutex> g(state.lock);
  Ref<Catgorys> index = state.map.Get(&baseType);
  if (index == nullptr) {
    // The mutex is not recursive, so nothing the constructor runs may call GetCatgory. If it
    // throws, no entry is stored and the next request builds again.
    index = New<Catgorys>(baseType);  // built under the lock, so once per base
    state.map.Put(&baseType, index);
  }
  return index;
}

Catgorys::Catgorys(const TypeMeta& baseType)
    : triggerTypes(ReflectionUtil::GetNoneVirtualSubTypes(baseType)), mBaseType(&baseType) {
  for (const TypeMeta* type : triggerTypes) {
    try {
      auto entry = New<TypeDescAttribute>(*type);
      if (entry->Desc == nullptr || entry->Desc->Category().IsNull()) continue;
      const Str& category = entry->Desc->Category();
      Ref<TypeList> list = catgorysMap.Get(category);
      if (list == nullptr) {
        list = New<TypeList>();
        catgorysMap.Put(category, list);
        // Added only together with a new list, so a category shared by several types is named
        // once.
        catgorysName.Add(category);
      }
      list->Add(std::move(entry));
    } catch (const std::exception&) {
      // A type whose description cannot be read is left out of the index.
    }
  }
}

Ref<const Catgorys::TypeList> Catgorys::GetCatgoryTypes(const Str& name) const {
  if (name.IsNull()) return nullptr;
  return catgorysMap.Get(name);
}

Ref<TypeDescAttribute> Catgorys::GetTypeDescAttribute(const TypeMeta& type) const {
  const Ref<DescAttribute> desc = PropertyDesc::GetDesc(type);
  if (desc == nullptr) return nullptr;
  const Ref<const TypeList> list = GetCatgoryTypes(desc->Category());
  if (list == nullptr) return nullptr;
  // Entries match by the address of their TypeMeta, so a type outside this base's subclasses gives
  // null even if its category occurs here.
  for (const auto& entry : *list)
    if (entry->DataType == &type) return entry;
  return nullptr;
}

}  // namespace CommonLang
