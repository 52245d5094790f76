// The client's start to the login panel shown (`tolvane start`: the
// resource boot on editor resources: settings, the consent panel pressed,
// the version update that ends at once, the splash fading in and out, the
// first load with the script entry, its loading task behind the progress
// panel and the config loader naming every table, the login panel opened
// through the form manager), with the frame clock stepped so that no wait
// costs wall time,
// against two yardsticks of the same files read directly:
//   - bare: a bare Lua state (luaL_newstate and luaL_openlibs) that takes
//     the same three entry scripts, requiring the data centre and running
//     the panel's chunk, and compiling the entry (which needs the client's
//     bindings to run);
//   - direct: bare, plus reading and parsing every JSON file of the
//     resource folder (the channel file, the local tables, Constant and
//     the UI templates) with no engine around them.
// Each iteration runs one of each in turn. Counters: start_ms, bare_ms,
// direct_ms, x_bare and x_direct (start_ms over each).
//
//   AppStart_ToLoginPanel: the three above (target: start_ms <= 300).
//   AppStart_ToLoginPanelWithModules: the developer start (`--console`),
//     whose game modules are added before the login panel: the map module
//     makes the map frame (with its render and home route loops) and loads
//     the home and stage maps. Counter login_ms: the start's own wall time
//     to the login panel (target: <= 300); what follows it is not timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "app/start/client_start.h"
#include "base/lang/console.h"
#include "tolvane_paths.h"

namespace {

// The base load's zone factory reports to the console; a benchmark keeps
// its output to the timings.
class AppStartQuietSink final : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

std::string AppStartFolder() { return std::string(TOLVANE_TESTDATA) + "/app/res/"; }

// Reads and parses every JSON file under `folder`; returns how many.
size_t AppStartParseJson(const std::string& folder) {
  size_t parsed = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(nlohmann::json::parse(text));
    ++parsed;
  }
  return parsed;
}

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
  const std::string folder = AppStartFolder();
  const std::string scripts = folder + "LuaScripts/";
  double startMs = 0;
  double bareMs = 0;
  double directMs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const tolvane::StartResult r = tolvane::RunStart(tolvane::StartOptions{});
    const auto t1 = std::chrono::steady_clock::now();
    AppStartBareLua(scripts);
    const auto t2 = std::chrono::steady_clock::now();
    AppStartBareLua(scripts);
    const size_t parsed = AppStartParseJson(folder);
    const auto t3 = std::chrono::steady_clock::now();
    if (!r.shown || r.errors != 0 || parsed == 0) {
      state.SkipWithError("the start did not reach the login panel cleanly");
      break;
    }
    startMs += AppStartMs(t0, t1);
    bareMs += AppStartMs(t1, t2);
    directMs += AppStartMs(t2, t3);
  }
  CommonLang::Console::SetSink(nullptr);
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && bareMs > 0 && directMs > 0) {
    state.counters["start_ms"] = startMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["direct_ms"] = directMs / n;
    state.counters["x_bare"] = startMs / bareMs;
    state.counters["x_direct"] = startMs / directMs;
  }
}
BENCHMARK(AppStart_ToLoginPanel)->Unit(benchmark::kMillisecond);

void AppStart_ToLoginPanelWithModules(benchmark::State& state) {
  CommonLang::Console::SetSink(std::make_shared<AppStartQuietSink>());
  tolvane::StartOptions options;
  options.console = true;
  double loginMs = 0;
  for (auto _ : state) {
    const tolvane::StartResult r = tolvane::RunStart(options);
    if (!r.shown || r.errors != 0 || r.loginMs < 0) {
      state.SkipWithError("the start did not reach the login panel cleanly");
      break;
    }
    loginMs += r.loginMs;
  }
  CommonLang::Console::SetSink(nullptr);
  const double n = static_cast<double>(state.iterations());
  if (n > 0) state.counters["login_ms"] = loginMs / n;
}
BENCHMARK(AppStart_ToLoginPanelWithModules)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
