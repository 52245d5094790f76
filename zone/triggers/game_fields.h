#pragma once

// GameFields: the process-wide registry of the members that event scripts
// read by name (per owner class and value type). It is built once, from
// the zone factory installed first (on its first read, when the
// installation asked for that), and only read afterwards; a later
// installation does not change it.
//
// Threading: InitFiledManager and Manager are safe from any thread;
// GetValue reads the published registry without a lock. AddObjectType
// changes the registry and is for start-up only (no zone may read it
// meanwhile).

#include <cstdint>
#include <vector>

#include "base/binding/field_manager.h"
#include "base/binding/fields_map.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class GameFields {
 public:
  GameFields() = delete;

  // The member types read as integers: s32, s8, s16, u8, u16, u32.
  static const std::vector<const CommonLang::TypeMeta*>& s32_types();
  // The member types read as reals: f32, f64.
  static const std::vector<const CommonLang::TypeMeta*>& f32_types();

  // Creates the registry when it does not exist (does nothing otherwise):
  // the member maps of Config, InstanceUnit, UnitInfo, InstanceItem, the
  // item, skill, spell and buff templates, EditorScene and
  // UnitTriggerTemplate, then of the installed factory's eight property
  // classes, in that order.
  static void InitFiledManager();
  // The same registry, built on its first read (Manager, GetValue,
  // AddObjectType) instead of now, from the factory installed now. Does
  // nothing once either has been asked for.
  static void InitFiledManagerOnFirstRead();
  // Adds (or replaces) the four member maps of `ownerType` in the order
  // integer, real, text, boolean. Nothing before InitFiledManager.
  static void AddObjectType(const CommonLang::TypeMeta& ownerType);
  // The registry; null before InitFiledManager.
  static CommonLang::Ref<CommonLang::FieldManager> Manager();

  // The member `name` of `owner` through the map of `ownerType` and T
  // (Str, int32_t, float or bool). T's default when there is no registry,
  // no such map (also a null `ownerType`) or the map lacks the name.
  // A read that fails (the member throws, or `owner` is null for an
  // instance member) is logged and reads as nothing: null for a text,
  // InvalidCastException for the others. A u32 above 2147483647 read as
  // an integer throws OverflowException.
  template <class T>
  static T GetValue(CommonLang::Object* owner, const CommonLang::TypeMeta* ownerType,
                    const CommonLang::Str& name) {
    const CommonLang::FieldsMap* fields = FindFields(ownerType, CommonLang::TypeOf<T>());
    if (fields == nullptr) return T{};
    return fields->GetValue<T>(owner, name.IsNull() ? std::string_view() : name.view());
  }

 private:
  static const CommonLang::FieldsMap* FindFields(const CommonLang::TypeMeta* ownerType,
                                                 const CommonLang::TypeMeta& valueType);
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
