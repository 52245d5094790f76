#pragma once

// IEditorValueAdapter: the context every condition, action and value
// expression of an event script receives: the running zone, the bound
// unit, the templates, the script's collection and active flag, and the
// script's local variables (key to current value). A free attribute bag
// rides along; nothing in the engine reads it.
//
// The zone, unit and collection are back links: the adapter lives inside
// what they own.
//
// Threading: belongs to the thread that steps the zone.

#include <type_traits>
#include <unordered_map>

#include "base/binding/dyn.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class IEventTriggerCollection;

class IEditorValueAdapter : public CommonLang::Object {
 public:
  ~IEditorValueAdapter() override = default;
  IEditorValueAdapter(const IEditorValueAdapter&) = delete;
  IEditorValueAdapter& operator=(const IEditorValueAdapter&) = delete;

  virtual TemplateManager* Templates() const = 0;
  // Always present while a script runs.
  virtual Instance::InstanceZone* ZoneAPI() const = 0;
  // Null for a scene script.
  virtual Instance::InstanceUnit* UnitAPI() const = 0;
  virtual IEventTriggerCollection* Group() const = 0;
  virtual bool IsActive() const = 0;
  virtual void IsActive(bool value) = 0;
  // Clears both maps; later reads find nothing.
  virtual void Dispose();

  // A null or empty key is ignored.
  void SetLocalVar(const CommonLang::Str& key, const CommonLang::Dyn& value);
  // The value under `key` when it is exactly a T (a bool, an s32, an f32,
  // a text, or an object of class T::element_type or derived); T's default
  // otherwise, also for a null or empty key and a missing one.
  template <class T>
  T GetLocalVarAs(const CommonLang::Str& key) const;

  bool IsAttribute(const CommonLang::Str& key) const;
  void SetAttribute(const CommonLang::Str& key, const CommonLang::Dyn& value);
  // Null when absent.
  CommonLang::Dyn GetAttribute(const CommonLang::Str& key) const;

  // What a stored value reads as when a T is asked for (see GetLocalVarAs).
  template <class T>
  static T ValueAs(const CommonLang::Dyn& value);

 protected:
  IEditorValueAdapter() = default;

  std::unordered_map<CommonLang::Str, CommonLang::Dyn> mAttributes;
  std::unordered_map<CommonLang::Str, CommonLang::Dyn> mLocalVarMap;
};

template <class T>
T IEditorValueAdapter::ValueAs(const CommonLang::Dyn& v) {
  using CommonLang::PrimitiveId;
  if constexpr (std::is_same_v<T, bool>) {
    return v.IsPrimitive() && v.Primitive() == PrimitiveId::Bool ? v.Bool() : false;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return v.IsPrimitive() && v.Primitive() == PrimitiveId::Int32 ? static_cast<int32_t>(v.Signed())
                                                                  : 0;
  } else if constexpr (std::is_same_v<T, float>) {
    return v.IsPrimitive() && v.Primitive() == PrimitiveId::Float32 ? static_cast<float>(v.Double())
                                                                    : 0.0f;
  } else if constexpr (std::is_same_v<T, CommonLang::Str>) {
    return v.IsText() ? v.Text() : CommonLang::Str();
  } else {
    using E = typename T::element_type;
    if (!v.IsObject()) return nullptr;
    return std::dynamic_pointer_cast<E>(v.ObjectRef());
  }
}

template <class T>
T IEditorValueAdapter::GetLocalVarAs(const CommonLang::Str& key) const {
  if (key.IsNullOrEmpty()) return T{};
  const auto it = mLocalVarMap.find(key);
  if (it == mLocalVarMap.end()) return T{};
  return ValueAs<T>(it->second);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
