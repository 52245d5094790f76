#pragma once

// SceneObjectData: the common part of the objects placed in a scene
// (regions, way points, decorations, units, items, areas): a unique name,
// a position, the editor's folder and colour, free attributes, whether it
// starts enabled, a script and a tag. Shared scene data: read-only once
// loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/editor/ability_data.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Array;
using CommonLang::List;

class SceneObjectData : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(SceneObjectData)
  Str Name;
  Str Alias;
  float X = 0;
  float Y = 0;
  Str SavePath;
  int32_t Color;  // ARGB; opaque green
  Ref<Array<Str>> Attributes;
  bool Enable = true;
  Str Script;
  Str Tag;

  virtual float Radius() const = 0;
  // Returns a new list of the object's abilities (empty when it has none).
  virtual Ref<List<Ref<AbilityData>>> GetAbilities() const = 0;
  // Returns the first ability that is a T, or null.
  template <class T>
  Ref<T> GetAbilityOf() const {
    const Ref<List<Ref<AbilityData>>> abilities = GetAbilities();
    for (const auto& a : *abilities)
      if (auto hit = std::dynamic_pointer_cast<T>(a)) return hit;
    return nullptr;
  }

  // `Name`, or the empty text when none.
  Str ToString() const override;

  // Subclasses write and read these fields first: UTF Name, UTF Alias, f32
  // X, f32 Y, UTF SavePath, s32 Color, UTF array Attributes, bool Enable,
  // UTF Script, UTF Tag.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 protected:
  SceneObjectData();

  // A new list of the entries of `list` (null gives an empty list).
  template <class T>
  static Ref<List<Ref<AbilityData>>> AsAbilities(const Ref<List<Ref<T>>>& list) {
    auto out = CommonLang::New<List<Ref<AbilityData>>>();
    if (list != nullptr)
      for (const auto& a : *list)
        if (a != nullptr) out->Add(a);
    return out;
  }
};

}  // namespace CommonAI::Zone::ZoneEditor
