#pragma once

// A small described module, "Tolvane.Demo", so that the headless runner
// has records to load before the zone engine's templates exist: a unit
// with its skills, each a record with a type id and a binary form.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"

namespace tolvane::demo {

using namespace CommonLang;

class DemoSkill : public Object, public IExternalizable {
  CL_REFLECT(DemoSkill)
  int32_t ID = 0;
  Str Name;
  int32_t CoolDownMS = 0;
  float Damage = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class DemoUnit : public Object, public IExternalizable {
  CL_REFLECT(DemoUnit)
  int32_t ID = 0;
  Str Name;
  float MoveSpeedSEC = 0;
  Ref<List<Str>> Tags;
  Ref<List<Ref<DemoSkill>>> Skills;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

void RegisterDemoTypes(TypeRegistry& registry);

}  // namespace tolvane::demo
