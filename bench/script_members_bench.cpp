// Native members read from battle scripts, against the same reads of plain
// Lua tables in the same state (the yardstick). Each iteration times both
// halves; the counters give nanoseconds per read (per call for the finish
// check) on each side and x_table, native time over table time.
//
//   ScriptMembers_Field: o.unitAliveCount in a script loop; also against
//   the same read of a table whose missing keys go to a bare native
//   function (rawlen, which answers the table's length), the least any
//   read through a metamethod costs: metamethod_ns and x_metamethod.
//   ScriptMembers_ObjectThenField: o.HomeArmy.unitAliveCount, a member that
//   hands out an object and a field of that object.
//   ScriptMembers_Method: o:Add(1), a native method against a Lua one.
//   ScriptMembers_FinishCheck: the scene's finish check as the battle calls
//   it once a frame from native code, four reads of a native scene against
//   the same check over a table scene; the call itself is in both halves.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/binding/type_builder.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"

namespace Platform::Lua::Bench {

class BenchArmy : public CommonLang::Object {
  CL_REFLECT(BenchArmy)
  int32_t force = 0;
  int32_t unitAliveCount = 5;
  int32_t Add(int32_t n) { return unitAliveCount += n; }
};

// A scene as scripts see one: its armies behind properties, and a base
// type, so lookups also walk inherited members.
class BenchSceneBase : public CommonLang::Object {
  CL_REFLECT(BenchSceneBase)
  int32_t TemplateID = 9001;
  bool IsBattleOver = false;
};

class BenchScene : public BenchSceneBase {
  CL_REFLECT(BenchScene)
  CommonLang::Ref<BenchArmy> home = CommonLang::New<BenchArmy>();
  CommonLang::Ref<BenchArmy> visit = CommonLang::New<BenchArmy>();
  CommonLang::Ref<BenchArmy> HomeArmy() const { return home; }
  CommonLang::Ref<BenchArmy> VisitArmy() const { return visit; }
};

CL_TYPE(BenchArmy, "Platform.Lua.Bench.BenchArmy") {
  CL_FIELDS(t, force, unitAliveCount);
  t.Method("Add", &BenchArmy::Add);
}

CL_TYPE(BenchSceneBase, "Platform.Lua.Bench.BenchSceneBase") {
  CL_FIELDS(t, TemplateID, IsBattleOver);
}

CL_TYPE(BenchScene, "Platform.Lua.Bench.BenchScene", BenchSceneBase) {
  t.Property("HomeArmy", &BenchScene::HomeArmy);
  t.Property("VisitArmy", &BenchScene::VisitArmy);
}

namespace {

using HalvoCommon::LuaObject;

constexpr int64_t kReads = 1000;

const char* const kScript = R"(
local tableArmy = {force = 0, unitAliveCount = 5}
function tableArmy:Add(n) self.unitAliveCount = self.unitAliveCount + n; return self.unitAliveCount end
local tableScene = {HomeArmy = tableArmy, VisitArmy = {force = 1, unitAliveCount = 5}}

function Field(o, n)
  local s = 0
  for i = 1, n do s = s + o.unitAliveCount end
  return s
end
function FieldOfTable(n) return Field(tableArmy, n) end
local metaArmy = setmetatable({}, {__index = rawlen})
function FieldOfMetamethod(n) return Field(metaArmy, n) end

function ObjectThenField(o, n)
  local s = 0
  for i = 1, n do s = s + o.HomeArmy.unitAliveCount end
  return s
end
function ObjectThenFieldOfTable(n) return ObjectThenField(tableScene, n) end

function Method(o, n)
  local s = 0
  for i = 1, n do s = s + o:Add(1) end
  return s
end
function MethodOfTable(n) return Method(tableArmy, n) end

function Check(scene)
  return scene.HomeArmy.unitAliveCount <= 0 or scene.VisitArmy.unitAliveCount <= 0
end
function CheckTable() return Check(tableScene) end
)";

struct Fixture {
  std::shared_ptr<BattleLuaState> state;
  std::shared_ptr<HalvoCommon::ILuaFile> file;
  CommonLang::Ref<BenchScene> scene = CommonLang::New<BenchScene>();

  Fixture() {
    // A battle's state may spend 30 s in scripts; a long benchmark run more.
    LuaLimits limits;
    limits.time = std::chrono::hours(24);
    state = std::make_shared<BattleLuaState>(
        std::make_shared<MemoryScriptRoot>(
            std::map<std::string, std::string>{{"Bench/1.lua", kScript}}),
        limits);
    file = state->Load("Bench/1");
  }
  std::shared_ptr<HalvoCommon::ILuaFunction> Function(const char* name) const {
    auto fn = file->GetFunction(name);
    if (fn == nullptr) throw std::runtime_error(std::string("no function ") + name);
    return fn;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

using Clock = std::chrono::steady_clock;

void SetCounters(benchmark::State& state, Clock::duration native, Clock::duration table,
                 int64_t perIteration) {
  const double count = static_cast<double>(state.iterations() * perIteration);
  const double nativeNs =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(native).count());
  const double tableNs =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(table).count());
  state.counters["native_ns"] = nativeNs / count;
  state.counters["table_ns"] = tableNs / count;
  state.counters["x_table"] = tableNs > 0 ? nativeNs / tableNs : 0;
  state.SetItemsProcessed(state.iterations() * perIteration * 2);
}

// `nativeFn(object, kReads)` against `tableFn(kReads)`.
void Loop(benchmark::State& state, const char* nativeFn, const char* tableFn,
          const CommonLang::Object* object) {
  const auto native = fixture().Function(nativeFn);
  const auto table = fixture().Function(tableFn);
  const HalvoCommon::LuaArgs nativeArgs{LuaObject(object), kReads};
  const HalvoCommon::LuaArgs tableArgs{HalvoCommon::LuaValue(kReads)};
  Clock::duration nativeTime{}, tableTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(native->Call(nativeArgs));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(table->Call(tableArgs));
    const auto t2 = Clock::now();
    nativeTime += t1 - t0;
    tableTime += t2 - t1;
  }
  SetCounters(state, nativeTime, tableTime, kReads);
}

void ScriptMembers_Field(benchmark::State& state) {
  Loop(state, "Field", "FieldOfTable", fixture().scene->home.get());
  // The yardstick of the metamethod alone, timed apart from the loop above.
  const auto native = fixture().Function("Field");
  const auto meta = fixture().Function("FieldOfMetamethod");
  const HalvoCommon::LuaArgs nativeArgs{LuaObject(fixture().scene->home.get()), kReads};
  const HalvoCommon::LuaArgs metaArgs{HalvoCommon::LuaValue(kReads)};
  Clock::duration nativeTime{}, metaTime{};
  for (int64_t i = 0; i < state.iterations(); ++i) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(native->Call(nativeArgs));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(meta->Call(metaArgs));
    metaTime += Clock::now() - t1;
    nativeTime += t1 - t0;
  }
  const double metaNs =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(metaTime).count());
  const double nativeNs =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(nativeTime).count());
  const double count = static_cast<double>(state.iterations() * kReads);
  state.counters["metamethod_ns"] = count > 0 ? metaNs / count : 0;
  state.counters["x_metamethod"] = metaNs > 0 ? nativeNs / metaNs : 0;
}
BENCHMARK(ScriptMembers_Field);

void ScriptMembers_ObjectThenField(benchmark::State& state) {
  Loop(state, "ObjectThenField", "ObjectThenFieldOfTable", fixture().scene.get());
}
BENCHMARK(ScriptMembers_ObjectThenField);

void ScriptMembers_Method(benchmark::State& state) {
  Loop(state, "Method", "MethodOfTable", fixture().scene->visit.get());
}
BENCHMARK(ScriptMembers_Method);

void ScriptMembers_FinishCheck(benchmark::State& state) {
  const auto native = fixture().Function("Check");
  const auto table = fixture().Function("CheckTable");
  const HalvoCommon::LuaArgs args{LuaObject(fixture().scene.get())};
  const HalvoCommon::LuaArgs none;
  Clock::duration nativeTime{}, tableTime{};
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    for (int64_t i = 0; i < kReads; ++i) benchmark::DoNotOptimize(native->Call(args));
    Clock::time_point t1 = Clock::now();
    for (int64_t i = 0; i < kReads; ++i) benchmark::DoNotOptimize(table->Call(none));
    Clock::time_point t2 = Clock::now();
    nativeTime += t1 - t0;
    tableTime += t2 - t1;
  }
  SetCounters(state, nativeTime, tableTime, kReads);
}
BENCHMARK(ScriptMembers_FinishCheck);

}  // namespace
}  // namespace Platform::Lua::Bench

BENCHMARK_MAIN();
