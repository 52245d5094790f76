#pragma once
// Operations the generated field tables point to: one instantiation per
// list element type and per record type, nothing per field. Records and
// rows are allocated through one type-erased path, so a type costs the
// compiler its constructor and destructor, not a shared_ptr factory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "config/config_type_info.h"

namespace config_detail {

using ConfigInPlace = void (*)(void* storage);

// Returns a new object of `size` bytes built by `construct` and destroyed
// by `destroy` when the last reference goes.
std::shared_ptr<void> ConfigNewErased(std::size_t size, ConfigInPlace construct, ConfigInPlace destroy);

template <class T>
void ConfigConstruct(void* storage) {
  ::new (storage) T();
}

template <class T>
void ConfigDestroy(void* storage) {
  static_cast<T*>(storage)->~T();
}

template <class T>
std::shared_ptr<void> ConfigMakeShared() {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  return ConfigNewErased(sizeof(T), &ConfigConstruct<T>, &ConfigDestroy<T>);
}

template <class T>
T* ConfigNewRef(CommonLang::Ref<T>& ref) {
  std::shared_ptr<void> owner = ConfigMakeShared<T>();
  T* raw = static_cast<T*>(owner.get());
  ref = CommonLang::Ref<T>(std::move(owner), raw);
  return raw;
}

template <class T>
void* ConfigMakeInto(void* slot) {
  return ConfigNewRef(*static_cast<CommonLang::Ref<T>*>(slot));
}

template <class T>
void ConfigClear(void* slot) {
  static_cast<CommonLang::Ref<T>*>(slot)->reset();
}

template <class T>
struct ConfigRefElement {
  using type = void;
};
template <class U>
struct ConfigRefElement<std::shared_ptr<U>> {
  using type = U;
};

template <class T>
void* ConfigListMake(void* slot) {
  auto& ref = *static_cast<CommonLang::Ref<CommonLang::List<T>>*>(slot);
  ref = std::make_shared<CommonLang::List<T>>();
  return ref.get();
}

template <class T>
void ConfigListClear(void* slot) {
  static_cast<CommonLang::Ref<CommonLang::List<T>>*>(slot)->reset();
}

template <class T>
void ConfigListAdd(void* list, void* value) {
  auto& items = *static_cast<CommonLang::List<T>*>(list);
  if (value == nullptr) {
    items.Add(T{});
  } else if constexpr (std::is_enum_v<T>) {
    items.Add(static_cast<T>(*static_cast<std::int32_t*>(value)));
  } else {
    items.Add(std::move(*static_cast<T*>(value)));
  }
}

template <class T>
void* ConfigListAddNew(void* list) {
  using Element = typename ConfigRefElement<T>::type;
  if constexpr (std::is_void_v<Element>) {
    (void)list;
    return nullptr;
  } else {
    CommonLang::Ref<Element> record;
    Element* raw = ConfigNewRef(record);
    static_cast<CommonLang::List<T>*>(list)->Add(std::move(record));
    return raw;
  }
}

template <class T>
constexpr ConfigListOps ConfigListOpsFor() {
  return {&ConfigListMake<T>, &ConfigListClear<T>, &ConfigListAdd<T>, &ConfigListAddNew<T>};
}

}  // namespace config_detail
