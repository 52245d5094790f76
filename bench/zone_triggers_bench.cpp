// Unit event scripts at work, in a zone with its own template catalogue:
//
// BM_ScriptFire: one script bound to a unit, fired by raising the unit's
//   damage event (the event its trigger listens to). It has no local
//   variables (no local-variable kind exists yet), three boolean
//   conditions that all hold (integer: the triggering unit's HP above 0;
//   real: its distance to itself below 1; the unit is alive) and three
//   actions (do nothing, add a buff, do nothing). Items are firings. A zone frame every 256
//   firings, with the added buffs cleared, is not timed. allocs_per_firing counts every allocation
//   of the timed firings (the buff action makes its own); framework_allocs_per_firing those of a
//   bare script (the same trigger, no condition, one do-nothing action), measured before the
//   timing.
// BM_BindUnitEvents: a unit whose template lists one unit event template
//   of 10 scripts (each: the same trigger, a boolean condition, an add-buff
//   action) is added to the zone and removed again. Adding binds the
//   unit's own deep copy of the scripts (through their stored form) and
//   starts them. An iteration is one unit added and removed; a zone frame
//   every 256 units is not timed. allocs_per_unit counts the allocations.
//
// Building the zone and the templates is not timed.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "base/binding/type_registry.h"
#include "base/lang/console.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_event.h"
#include "zone/data/unit_event_template.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/tests/kit/templates.h"
#include "zone/tests/kit/test_zone.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"
#include "zone/zone_types.h"

// Every allocation of the process is counted. Kept out of line so the
// compiler does not pair the inlined free with the new it sees.
namespace {
std::atomic<int64_t> gAllocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace CommonAI::Zone;
using namespace CommonAI::Zone::ZoneEditor::EventTrigger;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::testing::BuffBuilder;
using CommonAI::Zone::testing::CatalogueZone;
using CommonAI::Zone::testing::UnitBuilder;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Formula::NumericComparisonOP;

constexpr int32_t kIntervalMS = 33;
constexpr int32_t kBuff = 7;
constexpr int32_t kFireEvents = 20;
constexpr int32_t kBareEvents = 21;
constexpr int32_t kBindEvents = 22;
constexpr int32_t kBindBuffs = 100;  // one buff per script: 100..109
constexpr int32_t kBindScripts = 10;

// Keeps the loader's log lines out of the benchmark's table.
class QuietConsole : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

void RegisterTypes() {
  static const bool done = [] {
    CommonLang::Console::SetSink(std::make_shared<QuietConsole>());
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    // Also enters the message type ids the scripts' stored form carries.
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
    return true;
  }();
  (void)done;
}

// A script with the new-script trigger (the bound unit takes damage) and
// no condition or action yet.
Ref<UnitEvent> Script(const Str& name) {
  auto e = New<UnitEvent>();
  e->Name = name;
  e->Conditions->Datas->Clear();
  e->Actions->Datas->Clear();
  return e;
}

Ref<BooleanCondition> If(Ref<BooleanValue> value) {
  auto c = New<BooleanCondition>();
  c->Value = std::move(value);
  return c;
}

Ref<UnitAddBuffAction> AddBuff(int32_t id) {
  auto a = New<UnitAddBuffAction>();
  a->BuffTemplateID = id;
  return a;
}

Ref<UnitEvent> FireScript() {
  auto e = Script(Str("fire"));
  auto hp = New<BooleanValue::IntegerComparison>();
  hp->Value1 = New<IntegerValue::UnitHP>();
  hp->Op = NumericComparisonOP::GREATER_THAN;
  hp->Value2 = New<IntegerValue::VALUE>(0);
  auto near = New<BooleanValue::RealComparison>();
  near->Value1 = New<RealValue::GetTowUnitDistance>();
  near->Op = NumericComparisonOP::LESS_THAN;
  near->Value2 = New<RealValue::VALUE>(1.0f);
  e->Conditions->Datas->Add(If(hp));
  e->Conditions->Datas->Add(If(near));
  e->Conditions->Datas->Add(If(New<BooleanValue::UnitIsAlived>()));
  e->Actions->Datas->Add(New<DoNoting>());
  e->Actions->Datas->Add(AddBuff(kBuff));
  e->Actions->Datas->Add(New<DoNoting>());
  return e;
}

Ref<UnitEventTemplate> EventTemplate(int32_t id) {
  auto t = New<UnitEventTemplate>();
  t->ID = id;
  t->Name = Str("bench events");
  return t;
}

void BM_ScriptFire(benchmark::State& state) {
  RegisterTypes();
  auto zone = New<CatalogueZone>();
  TemplateManager& catalogue = zone->Catalogue();
  catalogue.addBuff(BuffBuilder(kBuff).LifeTime(10000).Build());
  auto fire = EventTemplate(kFireEvents);
  fire->Events->Add(FireScript());
  catalogue.addUnitEvent(fire);
  auto bare = EventTemplate(kBareEvents);
  auto bareScript = Script(Str("bare"));
  bareScript->Actions->Datas->Add(New<DoNoting>());
  bare->Events->Add(bareScript);
  catalogue.addUnitEvent(bare);

  InstanceUnit* unit =
      zone->AddUnit(UnitBuilder(1).HP(100).Event(kFireEvents).Build(), "u", 1, 1, 10, 10, 0);
  InstanceUnit* idle =
      zone->AddUnit(UnitBuilder(2).HP(100).Event(kBareEvents).Build(), "b", 1, 1, 20, 10, 0);
  InstanceUnit* attacker = zone->AddUnit(UnitBuilder(3).HP(100).Build(), "a", 2, 1, 12, 10, 0);
  zone->Step(1, kIntervalMS);
  unit->OnDamage().Invoke(*unit, attacker, 5, nullptr);
  if (!unit->has_buff(kBuff)) {
    state.SkipWithError("the script did not run through its conditions");
    zone->Dispose();
    return;
  }

  constexpr int64_t kBareFirings = 1000;
  idle->OnDamage().Invoke(*idle, attacker, 5, nullptr);  // the first raise may settle things
  const int64_t bareBefore = gAllocations.load(std::memory_order_relaxed);
  for (int64_t i = 0; i < kBareFirings; ++i) idle->OnDamage().Invoke(*idle, attacker, 5, nullptr);
  const int64_t bareAllocations = gAllocations.load(std::memory_order_relaxed) - bareBefore;

  const auto frame = [&] {
    unit->clearBuffs(Str(""));
    zone->Step(1, kIntervalMS);
  };
  frame();
  int64_t firings = 0;
  int64_t untimed = 0;
  const int64_t before = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    unit->OnDamage().Invoke(*unit, attacker, 5, nullptr);
    if ((++firings & 255) == 0) {
      state.PauseTiming();
      const int64_t pausedAt = gAllocations.load(std::memory_order_relaxed);
      frame();
      untimed += gAllocations.load(std::memory_order_relaxed) - pausedAt;
      state.ResumeTiming();
    }
  }
  const int64_t allocations = gAllocations.load(std::memory_order_relaxed) - before - untimed;
  state.SetItemsProcessed(state.iterations());
  state.counters["firings_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_firing"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
  state.counters["framework_allocs_per_firing"] =
      benchmark::Counter(static_cast<double>(bareAllocations) / static_cast<double>(kBareFirings));
  zone->Dispose();
}
BENCHMARK(BM_ScriptFire);

void BM_BindUnitEvents(benchmark::State& state) {
  RegisterTypes();
  auto zone = New<CatalogueZone>();
  TemplateManager& catalogue = zone->Catalogue();
  auto events = EventTemplate(kBindEvents);
  for (int32_t i = 0; i < kBindScripts; ++i) {
    catalogue.addBuff(BuffBuilder(kBindBuffs + i).LifeTime(10000).Build());
    auto e = Script(Str("script " + std::to_string(i)));
    e->Conditions->Datas->Add(New<BooleanCondition>());
    e->Actions->Datas->Add(AddBuff(kBindBuffs + i));
    events->Events->Add(e);
  }
  catalogue.addUnitEvent(events);
  const Ref<UnitInfo> info = UnitBuilder(1).HP(100).Event(kBindEvents).Build();
  InstanceUnit* attacker = zone->AddUnit(UnitBuilder(3).HP(100).Build(), "a", 2, 1, 12, 10, 0);

  // Every script is bound and runs on its own copy.
  InstanceUnit* probe = zone->AddUnit(info, "probe", 1, 1, 10, 10, 0);
  probe->OnDamage().Invoke(*probe, attacker, 5, nullptr);
  for (int32_t i = 0; i < kBindScripts; ++i) {
    if (!probe->has_buff(kBindBuffs + i)) {
      state.SkipWithError("a script of the unit's events is not bound");
      zone->Dispose();
      return;
    }
  }
  zone->RemoveObject(*probe);
  zone->Step(1, kIntervalMS);

  int64_t units = 0;
  const int64_t before = gAllocations.load(std::memory_order_relaxed);
  int64_t untimed = 0;
  for (auto _ : state) {
    InstanceUnit* u = zone->AddUnit(info, "u", 1, 1, 10, 10, 0);
    zone->RemoveObject(*u);
    if ((++units & 255) == 0) {
      state.PauseTiming();
      const int64_t pausedAt = gAllocations.load(std::memory_order_relaxed);
      zone->Step(1, kIntervalMS);
      untimed += gAllocations.load(std::memory_order_relaxed) - pausedAt;
      state.ResumeTiming();
    }
  }
  const int64_t allocations = gAllocations.load(std::memory_order_relaxed) - before - untimed;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_unit"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
  zone->Dispose();
}
BENCHMARK(BM_BindUnitEvents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
