/*
 * Computes script values from the spawn points of one region: five integer sums and one yes/no
 * test. A row struct supplies the stored name, the editor texts and a static Read, and the
 * SpawnTriggerSum template turns such a row into a value kind, while the yes/no kind is written
 * out by hand. Both sorts resolve their region through RegionOf at evaluation time and print
 * themselves through RegionText. No result is cached, so an evaluation reflects what the spawn
 * points report at that moment.
 */
#include "zone/triggers/spawn_values.h"

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "base/lang/numeric.h"
#include "zone/instance/abstract_spawn_trigger.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/flag_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::AbstractSpawnTrigger;
using Instance::ZoneRegion;

namespace {

constexpr const char* kSpawnCategory = "区域 - 刷新点";

// The region Region names, read only inside a running event script.
Ref<ZoneRegion> RegionOf(const Ref<FlagValue>& region, IEditorValueAdapter& adapter,
                         const EventArguments& args) {
  // Tested before Eval, so a foreign adapter costs no evaluation of the region expression. The
  // pointer form of the cast gives null where a reference cast would throw.
  if (dynamic_cast<EventTriggerAdapter*>(&adapter) == nullptr) return nullptr;
  // The cast gives null both for a missing flag and for a flag of another class, so callers need a
  // single null test. The returned Ref shares ownership and keeps the region alive while they loop
  // over it.
  return std::dynamic_pointer_cast<ZoneRegion>(Eval(region, adapter, args, "Region"));
}

// Prints the region expression, not the region it resolves to, so no adapter is needed. With the
// pattern "刷新点[{0}]是否已完成刷新" and the text A the result is "刷新点[A]是否已完成刷新".
Str RegionText(const char* pattern, const Ref<FlagValue>& region) {
  return Str(CommonLang::Format(pattern, {Text(region)}));
}

}  // namespace

namespace spawn_rows {

// The kind is stringized and joined to the prefix at compile time, so the result can initialize a
// constexpr pointer. Renaming the macro argument changes the stored name.
#define SPAWN_KIND_NAME(Kind) "CommonAI.Zone.ZoneEditor.EventTrigger." #Kind

// A row is not instantiated: the template reaches its texts and Read as static members.
struct AliveCount {
  static constexpr const char* kFullName = SPAWN_KIND_NAME(SpawnTriggerAliveCount);
  static constexpr const char* kDesc = "刷新点 - 当前存活单位数量";
  static constexpr const char* kDisplay = "刷新点[{0}]当前怪物存活数量";
  static int32_t Read(const AbstractSpawnTrigger& s) { return s.AliveCount(); }
};

struct TotalSpawnCount {
  static constexpr const char* kFullName = SPAWN_KIND_NAME(SpawnTriggerTotalSpawnCount);
  static constexpr const char* kDesc = "刷新点 - 总共生成单位数量";
  static constexpr const char* kDisplay = "刷新点[{0}]总共生成单位数量";
  static int32_t Read(const AbstractSpawnTrigger& s) { return s.TotalSpawnCount(); }
};

struct OnceSpawnCount {
  static constexpr const char* kFullName = SPAWN_KIND_NAME(SpawnTriggerOnceSpawnCount);
  static constexpr const char* kDesc = "刷新点 - 单次生成单位数量";
  static constexpr const char* kDisplay = "刷新点[{0}]单次生成单位数量";
  static int32_t Read(const AbstractSpawnTrigger& s) { return s.OnceSpawnCount(); }
};

struct LimitedSpawnCount {
  static constexpr const char* kFullName = SPAWN_KIND_NAME(SpawnTriggerLimitedSpawnCount);
  static constexpr const char* kDesc = "刷新点 - 总共生成单位上限";
  static constexpr const char* kDisplay = "刷新点[{0}]总共生成单位上限";
  static int32_t Read(const AbstractSpawnTrigger& s) { return s.LimitedSpawnCount(); }
};

// The editor text adds that nothing respawns until all are dead; Read just reports the configured
// number.
struct LimitedAliveCount {
  static constexpr const char* kFullName = SPAWN_KIND_NAME(SpawnTriggerLimitedAliveCount);
  static constexpr const char* kDesc = "刷新点 - 存活数量上限(不死完不刷新)";
  static constexpr const char* kDisplay = "刷新点[{0}]存活数量上限";
  static int32_t Read(const AbstractSpawnTrigger& s) { return s.LimitedAliveCount(); }
};

}  // namespace spawn_rows

// The lambda captures nothing and can still read the row's texts, because they are static
// constants.
template <class Row>
const CommonLang::TypeMeta& SpawnTriggerSum<Row>::StaticType() {
  return KindType<SpawnTriggerSum<Row>, IntegerValue>(
      Row::kFullName, [](CommonLang::TypeBuilder<SpawnTriggerSum<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, kSpawnCategory);
        t.Field("Region", &SpawnTriggerSum::Region).template Attr<DescAttribute>("区域");
      });
}

// Region starts as an editor expression rather than null, so a fresh value can be printed and
// evaluated at once.
template <class Row>
SpawnTriggerSum<Row>::SpawnTriggerSum() : Region(New<FlagValue::EditorRegion>()) {}

template <class Row>
int32_t SpawnTriggerSum<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<ZoneRegion> region = RegionOf(Region, adapter, args);
  if (region == nullptr) return 0;
  int32_t sum = 0;
  // Null entries are skipped. Counts of 2, null and 5 give 7; 2147483647 plus 1 wraps to
  // -2147483648 instead of being undefined behaviour.
  for (const Ref<AbstractSpawnTrigger>& s : region->GetSpawnTriggers())
    if (s != nullptr) sum = CommonLang::WrapAdd(sum, Row::Read(*s));
  return sum;
}

template <class Row>
Str SpawnTriggerSum<Row>::ToString() const {
  return RegionText(Row::kDisplay, Region);
}

// The template's members are defined in this .cpp, so a row without an instantiation here fails at
// link time in its users.
template class SpawnTriggerSum<spawn_rows::AliveCount>;
template class SpawnTriggerSum<spawn_rows::TotalSpawnCount>;
template class SpawnTriggerSum<spawn_rows::OnceSpawnCount>;
template class SpawnTriggerSum<spawn_rows::LimitedSpawnCount>;
template class SpawnTriggerSum<spawn_rows::LimitedAliveCount>;

CL_TYPE(SpawnTriggerIsSpawnOver, SPAWN_KIND_NAME(SpawnTriggerIsSpawnOver), BooleanValue) {
  t.Attr<DescAttribute>("刷新点 - 是否已完成刷新", kSpawnCategory);
  CL_FIELDS(t, Region);
  t.Member("Region").Attr<DescAttribute>("区域");
}

#undef SPAWN_KIND_NAME

SpawnTriggerIsSpawnOver::SpawnTriggerIsSpawnOver() : Region(New<FlagValue::EditorRegion>()) {}

bool SpawnTriggerIsSpawnOver::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<ZoneRegion> region = RegionOf(Region, adapter, args);
  if (region == nullptr) return false;
  // One unfinished point decides the answer. The loop falls through to true for a region without
  // points, whereas an unresolved region has already returned false above.
  for (const Ref<AbstractSpawnTrigger>& s : region->GetSpawnTriggers())
    if (s != nullptr && !s->IsSpawnOver()) return false;
  return true;
}

Str SpawnTriggerIsSpawnOver::ToString() const {
  return RegionText("刷新点[{0}]是否已完成刷新", Region);
}

// Takes the five sum aliases and the yes/no kind; a new row has to be added here as well as
// instantiated.
void RegisterSpawnValueKinds(CommonLang::CodeModule& module) {
  module
      .Add<SpawnTriggerAliveCount, SpawnTriggerTotalSpawnCount, SpawnTriggerOnceSpawnCount,
           SpawnTriggerLimitedSpawnCount, SpawnTriggerLimitedAliveCount, SpawnTriggerIsSpawnOver>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
