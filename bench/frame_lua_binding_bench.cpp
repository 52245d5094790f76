// A method bound with ClassBinder against the same method written by hand
// on the Lua C API (a userdata behind a named metatable, checked with
// luaL_checkudata, its argument with luaL_checkinteger). Both are called
// as c:Add(1) from one script loop in one state; each iteration times
// both halves, and the counters give nanoseconds per call on each side and
// x_raw, bound time over raw time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <lua.hpp>

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_state.h"

namespace Platform::Lua::Bench {
namespace {

constexpr int64_t kCalls = 1000;
constexpr const char* kRawCounterMeta = "Bench.RawCounter";

struct BindBenchCounter {
  int64_t total = 0;
  int64_t Add(int64_t n) { return total += n; }
};

int RawCounterAdd(lua_State* L) {
  auto* counter = static_cast<BindBenchCounter*>(luaL_checkudata(L, 1, kRawCounterMeta));
  const lua_Integer n = luaL_checkinteger(L, 2);
  lua_pushinteger(L, counter->Add(n));
  return 1;
}

const char* const kBindBenchScript = R"(
function Loop(c, n)
  local s = 0
  for i = 1, n do s = s + c:Add(1) end
  return s
end
)";

struct BindBenchFixture {
  LuaState state;
  LuaRef env;
  LuaRef loop;
  LuaRef bound;
  LuaRef raw;

  BindBenchFixture() : state(Limits()) {
    env = state.NewEnvironment();
    ClassBinder<BindBenchCounter>("Counter").Method("Add", &BindBenchCounter::Add).Register(state, env);
    state.RunChunk(kBindBenchScript, "bench", env);
    lua_State* L = env.Push();
    lua_getfield(L, -1, "Loop");
    loop = LuaRef::Pop(state.Core());
    lua_pop(L, 1);
    Push(L, std::make_shared<BindBenchCounter>());
    bound = LuaRef::Pop(state.Core());

    new (lua_newuserdatauv(L, sizeof(BindBenchCounter), 0)) BindBenchCounter();
    if (luaL_newmetatable(L, kRawCounterMeta) != 0) {
      lua_createtable(L, 0, 1);
      lua_pushcfunction(L, RawCounterAdd);
      lua_setfield(L, -2, "Add");
      lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
    raw = LuaRef::Pop(state.Core());
  }

  static LuaLimits Limits() {
    LuaLimits limits;
    limits.time = std::chrono::hours(24);  // a long run spends more than a battle may
    return limits;
  }

  void Run(const LuaRef& counter) {
    lua_State* L = loop.Push();
    counter.Push();
    lua_pushinteger(L, kCalls);
    ProtectedCall(L, 2, 1, "Loop");
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
};

void BM_LuaBinding_MethodCall(benchmark::State& state) {
  BindBenchFixture fixture;
  using Clock = std::chrono::steady_clock;
  Clock::duration bound{};
  Clock::duration raw{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    fixture.Run(fixture.bound);
    const auto t1 = Clock::now();
    fixture.Run(fixture.raw);
    const auto t2 = Clock::now();
    bound += t1 - t0;
    raw += t2 - t1;
  }
  const double calls = static_cast<double>(state.iterations() * kCalls);
  const auto ns = [](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
  };
  state.counters["bound_ns"] = ns(bound) / calls;
  state.counters["raw_ns"] = ns(raw) / calls;
  state.counters["x_raw"] = ns(raw) > 0 ? ns(bound) / ns(raw) : 0;
}
BENCHMARK(BM_LuaBinding_MethodCall);

}  // namespace
}  // namespace Platform::Lua::Bench

BENCHMARK_MAIN();
