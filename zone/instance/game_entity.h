#pragma once

// GameEntity: a disposable object with a bag of named attributes, the base
// of the zone, its objects, its flags and the client mirror's objects. The
// editor scene keeps the text attributes of placed objects here; scripts
// read and write any value.
//
// Keys are non-null texts: every attribute operation given a null key
// throws ArgumentNullException. Values are dynamic values of any type,
// null included. Disposing clears the bag.
//
// Threading: none; the entity belongs to the thread that owns its zone.

#include <memory>
#include <type_traits>

#include "base/binding/convert.h"
#include "base/binding/dyn.h"
#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/lang/str.h"
#include "zone/instance/disposable.h"

namespace CommonAI::Zone::Instance {

class GameEntity : public Disposable {
 public:
  GameEntity() = default;
  ~GameEntity() override = default;

  // Whether `key` has a value (a stored null counts).
  bool IsAttribute(const CommonLang::Str& key) const;
  // Stores `value` under `key`, replacing the value stored before.
  void SetAttribute(const CommonLang::Str& key, CommonLang::Dyn value);
  // Removes `key` and returns its value; null when it had none.
  CommonLang::Dyn RemoveAttribute(const CommonLang::Str& key);
  // Returns the value stored under `key`; null when it has none.
  CommonLang::Dyn GetAttribute(const CommonLang::Str& key) const;

  // Returns the value stored under `key` as a T: T's default (0, false,
  // null) when the key has no value. Numbers and texts convert as
  // ConvertTo does (a text that does not parse, a number out of T's range,
  // a stored null for a number or bool throw); an object must be a T
  // (InvalidCastException otherwise; a stored null gives null).
  template <class T>
  T GetAttributeAs(const CommonLang::Str& key) const;

 protected:
  // Clears the bag; subclasses extend it.
  void Disposing() override;

 private:
  template <class T>
  struct IsRefType : std::false_type {};
  template <class U>
  struct IsRefType<std::shared_ptr<U>> : std::true_type {};

  using Bag = CommonLang::HashMap<CommonLang::Str, CommonLang::Dyn>;
  // The bag, or a shared empty one (it checks keys as any bag does) while
  // nothing was stored.
  const Bag& attributes() const noexcept { return mAttributes != nullptr ? *mAttributes : EmptyBag(); }
  static const Bag& EmptyBag() noexcept;

  // Made at the first store: most entities never hold an attribute, and an
  // empty bag was a tenth of a zone object.
  std::unique_ptr<Bag> mAttributes;
};

template <class T>
T GameEntity::GetAttributeAs(const CommonLang::Str& key) const {
  const CommonLang::Dyn* value = attributes().Find(key);
  if (value == nullptr) return T{};
  if constexpr (IsRefType<T>::value) {
    // Objects are not converted, only cast; undescribed classes qualify.
    return CommonLang::DynCast<T>(*value);
  } else {
    return CommonLang::DynCast<T>(CommonLang::ConvertTo(*value, CommonLang::TypeOf<T>()));
  }
}

}  // namespace CommonAI::Zone::Instance
