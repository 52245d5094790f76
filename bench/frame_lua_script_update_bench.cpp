// The per-frame "Update" forward of 1,000 scripted components, each a
// LuaScript whose own copy of the script defines Update (it adds one to a
// counter field of the script's table), beside the bare yardstick:
// lua_pcall of the same 1,000 Lua functions, pushed from the registry with
// lua_rawgeti, no marshalling and no message handler. Each
// iteration times one frame of each side; the counters give nanoseconds a
// call on each side, x_bare (forward time over bare time) and
// allocs_per_frame (calls of operator new inside the forward frames). A
// frame that allocates fails the benchmark.
//
// BM_LuaScriptUpdateStep does the same with the engine's whole frame,
// Runtime::Step, in place of the direct forwards;
// BM_LuaScriptUpdateProtectedCall with the platform's own call path alone
// (Platform::Lua::ProtectedCall of the same functions), which shows how
// much of the forward's cost lies below the component;
// BM_LuaScriptUpdateHandlerCall with the bare lua_pcall given the
// platform's traceback handler, what any protected call that keeps the
// script's traceback pays;
// BM_LuaScriptUpdateProtectedCallOnComponent with the platform's call
// path made to wait, at each call, on one read of its component (whether
// it is destroyed): the least a forward that has to find its function in
// the component can cost, since the bare loop's registry slots lie in one
// small array while each component is an object of its own;
// BM_LuaScriptUpdateBareOnComponent with the bare lua_pcall made to wait,
// at each call, on both destroyed flags of its component (two of the
// lines a forward reads): what reading the component costs without the
// platform's call path (its lock, stack check and handler check).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "frame/frame_components.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "platform/engine/runtime.h"
#include "platform/lua/lua_state.h"

#include "bench/support/allocation_counter.h"

namespace {

constexpr int kUpdateBenchComponents = 1000;
constexpr float kUpdateBenchFrame = 1.0f / 32;
// As a panel's Update touches its own state: a field of the script's table.
constexpr const char* kUpdateBenchScript = R"(
Updates = 0
function Update() Updates = Updates + 1 end
)";

// The one script, served from memory.
class UpdateBenchLoader final : public ILuaAssetLoader {
 public:
  bool IsExist(std::string_view path) override { return path == "LuaScripts/Bench/Update"; }
  std::optional<std::string> LoadText(std::string_view path) override {
    if (!IsExist(path)) return std::nullopt;
    return std::string(kUpdateBenchScript);
  }
  void Destroy() override {}
};

// 1,000 started scripted components, and registry slots of their Update
// functions for the bare loop.
struct UpdateBenchRig {
  UpdateBenchRig() : manager(std::make_unique<UpdateBenchLoader>()) {
    RegisterFrameComponents(runtime.Registry());
    LuaScript::SetLuaEnvManager(&manager);
    L = manager.LuaEnv().State().Raw();
    for (int i = 0; i < kUpdateBenchComponents; ++i) {
      auto object = runtime.CreateObject("Scripted" + std::to_string(i));
      LuaScript* script = LuaScript::BindingLuaScript(*object, "Bench/Update");
      scripts.push_back(script);
      script->GetFunc("Update").Push();
      slots.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
    runtime.Step(kUpdateBenchFrame);  // Start, and a first Update
  }
  ~UpdateBenchRig() {
    for (const int slot : slots) luaL_unref(L, LUA_REGISTRYINDEX, slot);
    LuaScript::SetLuaEnvManager(nullptr);
  }

  bool ForwardFrame() {
    bool all = true;
    for (LuaScript* script : scripts) all &= script->DoLuaEvent(LuaEventEnum::Update);
    return all;
  }
  bool ProtectedFrame() {
    for (const int slot : slots) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
      Platform::Lua::ProtectedCall(L, 0, 0, "Update");
    }
    return true;
  }
  // The protected frame, each call's slot read through one value of its
  // component, so the call waits for the component's line as a forward
  // does.
  bool ComponentFrame() {
    for (size_t i = 0; i < slots.size(); ++i) {
      const int slot = slots[i] + (scripts[i]->IsDestroyed() ? 1 : 0);
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
      Platform::Lua::ProtectedCall(L, 0, 0, "Update");
    }
    return true;
  }
  // The bare frame, each call's slot read through both destroyed flags of
  // its component.
  bool BareComponentFrame() {
    bool all = true;
    for (size_t i = 0; i < slots.size(); ++i) {
      const int slot = slots[i] + (scripts[i]->IsDestroy() || scripts[i]->IsDestroyed() ? 1 : 0);
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
      all &= lua_pcall(L, 0, 0, 0) == LUA_OK;
    }
    return all;
  }
  // The bare frame with the platform's traceback handler (at the bottom
  // of the main thread's stack) as the message handler.
  bool HandlerFrame() {
    bool all = true;
    for (const int slot : slots) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
      all &= lua_pcall(L, 0, 0, Platform::Lua::LuaState::kBaseStackHeight) == LUA_OK;
    }
    return all;
  }
  bool BareFrame() {
    bool all = true;
    for (const int slot : slots) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
      all &= lua_pcall(L, 0, 0, 0) == LUA_OK;
    }
    return all;
  }

  LuaEnvManager manager;  // outlives the runtime, whose objects hold its functions
  Platform::Engine::Runtime runtime;
  lua_State* L = nullptr;
  std::vector<LuaScript*> scripts;
  std::vector<int> slots;
};

double UpdateBenchNanos(std::chrono::steady_clock::duration d) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

// Times `frame` and the bare frame once each per iteration; reports both
// and their ratio, and fails on a frame that allocates or calls nothing.
template <class Frame>
void RunUpdateBench(benchmark::State& state, UpdateBenchRig& rig, Frame frame) {
  using Clock = std::chrono::steady_clock;
  Clock::duration forward{}, bare{};
  int64_t allocations = 0;
  bool called = true;
  for (auto _ : state) {
    const int64_t before = bench::AllocationCount();
    const auto t0 = Clock::now();
    called &= frame();
    const auto t1 = Clock::now();
    allocations += bench::AllocationCount() - before;
    called &= rig.BareFrame();
    bare += Clock::now() - t1;
    forward += t1 - t0;
  }
  const double frames = static_cast<double>(state.iterations());
  const double calls = frames * kUpdateBenchComponents;
  state.counters["forward_ns"] = calls == 0 ? 0 : UpdateBenchNanos(forward) / calls;
  state.counters["bare_ns"] = calls == 0 ? 0 : UpdateBenchNanos(bare) / calls;
  state.counters["x_bare"] = bare.count() == 0 ? 0 : UpdateBenchNanos(forward) / UpdateBenchNanos(bare);
  state.counters["allocs_per_frame"] = frames == 0 ? 0 : static_cast<double>(allocations) / frames;
  if (!called) state.SkipWithError("a frame did not call every Update");
  if (allocations != 0) state.SkipWithError("the forward frames allocated");
}

void BM_LuaScriptUpdateForward(benchmark::State& state) {
  UpdateBenchRig rig;
  RunUpdateBench(state, rig, [&rig] { return rig.ForwardFrame(); });
}
BENCHMARK(BM_LuaScriptUpdateForward)->Unit(benchmark::kMicrosecond);

void BM_LuaScriptUpdateStep(benchmark::State& state) {
  UpdateBenchRig rig;
  RunUpdateBench(state, rig, [&rig] { return rig.runtime.Step(kUpdateBenchFrame); });
}
BENCHMARK(BM_LuaScriptUpdateStep)->Unit(benchmark::kMicrosecond);

void BM_LuaScriptUpdateProtectedCall(benchmark::State& state) {
  UpdateBenchRig rig;
  RunUpdateBench(state, rig, [&rig] { return rig.ProtectedFrame(); });
}
BENCHMARK(BM_LuaScriptUpdateProtectedCall)->Unit(benchmark::kMicrosecond);

void BM_LuaScriptUpdateProtectedCallOnComponent(benchmark::State& state) {
  UpdateBenchRig rig;
  RunUpdateBench(state, rig, [&rig] { return rig.ComponentFrame(); });
}
BENCHMARK(BM_LuaScriptUpdateProtectedCallOnComponent)->Unit(benchmark::kMicrosecond);

void BM_LuaScriptUpdateBareOnComponent(benchmark::State& state) {
  UpdateBenchRig rig;
  RunUpdateBench(state, rig, [&rig] { return rig.BareComponentFrame(); });
}
BENCHMARK(BM_LuaScriptUpdateBareOnComponent)->Unit(benchmark::kMicrosecond);

void BM_LuaScriptUpdateHandlerCall(benchmark::State& state) {
  UpdateBenchRig rig;
  RunUpdateBench(state, rig, [&rig] { return rig.HandlerFrame(); });
}
BENCHMARK(BM_LuaScriptUpdateHandlerCall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
