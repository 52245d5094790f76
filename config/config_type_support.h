#pragma once
// Operations the generated field tables point to: one instantiation per
// list element type and per record type, nothing per field.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "config/config_type_info.h"

namespace config_detail {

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
    auto record = std::make_shared<Element>();
    void* raw = record.get();
    static_cast<CommonLang::List<T>*>(list)->Add(std::move(record));
    return raw;
  }
}

template <class T>
inline constexpr ConfigListOps kConfigListOps{&ConfigListMake<T>, &ConfigListClear<T>, &ConfigListAdd<T>, &ConfigListAddNew<T>};

template <class T>
void* ConfigMakeInto(void* slot) {
  auto& ref = *static_cast<CommonLang::Ref<T>*>(slot);
  ref = std::make_shared<T>();
  return ref.get();
}

template <class T>
std::shared_ptr<void> ConfigMakeShared() {
  return std::make_shared<T>();
}

template <class T>
void ConfigClear(void* slot) {
  static_cast<CommonLang::Ref<T>*>(slot)->reset();
}

}  // namespace config_detail
