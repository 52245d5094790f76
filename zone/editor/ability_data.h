#pragma once

// AbilityData: what a scene, a placed object or a region can carry beyond
// its own fields (a player start point, a spawn point, a transport). The
// abstract kinds say which kind of thing carries an ability; every concrete
// ability is a region ability. Shared scene data: read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;

class AbilityData : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(AbilityData)
  // Names the trigger made from the ability.
  Str Name;

  // `Name`, or the class's short name when `Name` is empty.
  Str ToString() const override;

  // Subclasses write and read these fields first (UTF `Name`).
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 protected:
  AbilityData() = default;
};

class SceneAbilityData : public AbilityData {
  CL_REFLECT(SceneAbilityData)
 protected:
  SceneAbilityData() = default;
};

class UnitAbilityData : public AbilityData {
  CL_REFLECT(UnitAbilityData)
 protected:
  UnitAbilityData() = default;
};

class ItemAbilityData : public AbilityData {
  CL_REFLECT(ItemAbilityData)
 protected:
  ItemAbilityData() = default;
};

class RegionAbilityData : public AbilityData {
  CL_REFLECT(RegionAbilityData)
 protected:
  RegionAbilityData() = default;
};

class DecorationAbilityData : public AbilityData {
  CL_REFLECT(DecorationAbilityData)
 protected:
  DecorationAbilityData() = default;
};

class PointAbilityData : public AbilityData {
  CL_REFLECT(PointAbilityData)
 protected:
  PointAbilityData() = default;
};

class AreaAbilityData : public AbilityData {
  CL_REFLECT(AreaAbilityData)
 protected:
  AreaAbilityData() = default;
};

}  // namespace CommonAI::Zone::ZoneEditor
