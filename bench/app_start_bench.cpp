// The client's start to the login panel's "OnShow" (`tolvane start`:
// settings, consent gate, base load, the script entry with its loading
// task, the panel), with the frame clock stepped so that no wait costs wall
// time, against a yardstick: a bare Lua state (luaL_newstate and
// luaL_openlibs) that takes the same three entry scripts, requiring the
// data centre and running the panel's chunk, and compiling the entry
// (which needs the client's bindings to run). Each iteration runs one of
// each in turn. Counters: start_ms, bare_ms and x_bare, the first over the
// second.
//
//   AppStart_ToLoginPanel: the pair above (target: start_ms <= 300).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "app/start/demo_boot.h"
#include "base/lang/console.h"
#include "tolvane_paths.h"

namespace {

// The base load's zone factory reports to the console; a benchmark keeps
// its output to the timings.
class AppStartQuietSink final : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

std::string AppStartScripts() { return std::string(TOLVANE_TESTDATA) + "/app/res/LuaScripts/"; }

void AppStartBareLua(const std::string& scripts) {
  lua_State* L = luaL_newstate();
  if (L == nullptr) throw std::runtime_error("no Lua state");
  luaL_openlibs(L);
  lua_getglobal(L, "package");
  lua_pushstring(L, (scripts + "?.lua").c_str());
  lua_setfield(L, -2, "path");
  lua_pop(L, 1);
  const std::string run = "require('Data/DataCenter')";
  bool ok = luaL_dostring(L, run.c_str()) == LUA_OK;
  ok = ok && luaL_loadfile(L, (scripts + "Main/Main.lua").c_str()) == LUA_OK;
  if (ok) lua_pop(L, 1);
  ok = ok && luaL_dofile(L, (scripts + "UI/UI_LoginPanelNew.lua").c_str()) == LUA_OK;
  const std::string error = ok ? std::string() : std::string(lua_tostring(L, -1));
  lua_close(L);
  if (!ok) throw std::runtime_error("bare Lua: " + error);
}

double AppStartMs(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void AppStart_ToLoginPanel(benchmark::State& state) {
  CommonLang::Console::SetSink(std::make_shared<AppStartQuietSink>());
  const std::string scripts = AppStartScripts();
  double startMs = 0;
  double bareMs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const tolvane::StartDemoResult r = tolvane::RunStartDemo(tolvane::StartDemoOptions{});
    const auto t1 = std::chrono::steady_clock::now();
    AppStartBareLua(scripts);
    const auto t2 = std::chrono::steady_clock::now();
    if (!r.shown || r.errors != 0) {
      state.SkipWithError("the start did not reach the login panel cleanly");
      break;
    }
    startMs += AppStartMs(t0, t1);
    bareMs += AppStartMs(t1, t2);
  }
  CommonLang::Console::SetSink(nullptr);
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && bareMs > 0) {
    state.counters["start_ms"] = startMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["x_bare"] = startMs / bareMs;
  }
}
BENCHMARK(AppStart_ToLoginPanel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
