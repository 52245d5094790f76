#pragma once

// Spawn-point progress of a region, for event scripts.
// - SpawnTriggerAliveCount, SpawnTriggerTotalSpawnCount,
//   SpawnTriggerOnceSpawnCount, SpawnTriggerLimitedSpawnCount,
//   SpawnTriggerLimitedAliveCount: the sum (wrapping s32) of that
//   quantity over the region's spawn points, 0 without any.
// - SpawnTriggerIsSpawnOver: every spawn point has reached its total
//   limit; a region without spawn points is over.
//
// Region must name a ZoneRegion; anything else gives 0 (false), and so
// does evaluation outside a running event script (Region is then not
// evaluated at all).

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/integer_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class FlagValue;

namespace spawn_rows {
struct AliveCount;
struct TotalSpawnCount;
struct OnceSpawnCount;
struct LimitedSpawnCount;
struct LimitedAliveCount;
}  // namespace spawn_rows

// One summed quantity; the row gives the stored name, the editor texts,
// the display pattern ({0}: the region) and the read.
template <class Row>
class SpawnTriggerSum : public IntegerValue {
  CL_REFLECT(SpawnTriggerSum)
  SpawnTriggerSum();

  CommonLang::Ref<FlagValue> Region;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

using SpawnTriggerAliveCount = SpawnTriggerSum<spawn_rows::AliveCount>;
using SpawnTriggerTotalSpawnCount = SpawnTriggerSum<spawn_rows::TotalSpawnCount>;
using SpawnTriggerOnceSpawnCount = SpawnTriggerSum<spawn_rows::OnceSpawnCount>;
using SpawnTriggerLimitedSpawnCount = SpawnTriggerSum<spawn_rows::LimitedSpawnCount>;
using SpawnTriggerLimitedAliveCount = SpawnTriggerSum<spawn_rows::LimitedAliveCount>;

class SpawnTriggerIsSpawnOver : public BooleanValue {
  CL_REFLECT(SpawnTriggerIsSpawnOver)
  SpawnTriggerIsSpawnOver();

  CommonLang::Ref<FlagValue> Region;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
