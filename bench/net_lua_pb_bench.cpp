// Reading a protocol message's fields from scripts, by name through the
// message view, against the same reads done by the generated C++
// accessors inside one bound native function that the script calls (the
// yardstick). Both sides run the same script loop over a filled
// gamepb.UserInfo, ten numeric fields an iteration; each benchmark
// iteration times both halves.
//
//   NetLuaPb_TenFieldReads: counters ns_per_read (view side),
//   ns_per_native_call (ten accessor reads behind one call), x_accessors
//   (view time over native time, target at most 5) and x_plain (view time
//   over the same ten reads in a plain C++ loop).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <lua.hpp>

#include "net/lua_pb_view.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

constexpr int kNetPbLoops = 1000;
constexpr int kNetPbFields = 10;

int64_t NetPbNativeSum(const gamepb::UserInfo& u) {
  return u.level() + u.exp() + u.diamond() + u.resstamina() + u.cityposx() + u.cityposy() + u.reswood() +
         u.resfood() + u.resstone() + u.resgold();
}

struct NetPbReader {};

struct NetPbWorld {
  NetPbWorld() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    registry.AddBinder("NetPbReader", [] {
      Platform::Lua::ClassBinder<NetPbReader> b("NetPbReader");
      b.Static("Sum", [](const std::shared_ptr<google::protobuf::Message>& m) {
        return NetPbNativeSum(*google::protobuf::DynamicCastToGenerated<gamepb::UserInfo>(m.get()));
      });
      return b;
    });
    registry.RegisterAll(state.State());
    info->set_nick("bench");
    info->set_level(30);
    info->set_exp(123456789);
    info->set_diamond(5000);
    info->set_resstamina(80);
    info->set_cityposx(101);
    info->set_cityposy(202);
    info->set_reswood(1 << 20);
    info->set_resfood(1 << 21);
    info->set_resstone(1 << 22);
    info->set_resgold(1 << 23);
    {
      auto lock = state.Lock();
      LuaPbView::Push(state.State().Raw(), info);
      lua_setglobal(state.State().Raw(), "U");
    }
    const std::string loop = "for i = 1, " + std::to_string(kNetPbLoops) + " do ";
    viewLoop = std::move(state.DoString("return function() local u, s = U, 0; " + loop +
                                  "s = s + u.level + u.exp + u.diamond + u.resStamina + u.cityPosX + u.cityPosY + "
                                  "u.resWood + u.resFood + u.resStone + u.resGold end; return s end",
                              "bench")
                   .at(0));
    nativeLoop = std::move(state.DoString("return function() local u, s, sum = U, 0, NetPbReader.Sum; " + loop +
                                    "s = s + sum(u) end; return s end",
                                "bench")
                     .at(0));
  }

  std::shared_ptr<gamepb::UserInfo> info = std::make_shared<gamepb::UserInfo>();
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  Platform::Lua::LuaRef viewLoop;
  Platform::Lua::LuaRef nativeLoop;
};

double NetPbSeconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void NetLuaPb_TenFieldReads(benchmark::State& st) {
  NetPbWorld w;
  double viewTime = 0;
  double nativeTime = 0;
  double plainTime = 0;
  int64_t sink = 0;
  for (auto _ : st) {
    auto t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w.state.Call(w.viewLoop));
    viewTime += NetPbSeconds(t);
    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w.state.Call(w.nativeLoop));
    nativeTime += NetPbSeconds(t);
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < kNetPbLoops; ++i) {
      benchmark::DoNotOptimize(w.info.get());
      sink += NetPbNativeSum(*w.info);
    }
    plainTime += NetPbSeconds(t);
  }
  benchmark::DoNotOptimize(sink);
  const double loops = static_cast<double>(st.iterations()) * kNetPbLoops;
  st.counters["ns_per_read"] = viewTime * 1e9 / (loops * kNetPbFields);
  st.counters["ns_per_native_call"] = nativeTime * 1e9 / loops;
  st.counters["x_accessors"] = nativeTime > 0 ? viewTime / nativeTime : 0;
  st.counters["x_plain"] = plainTime > 0 ? viewTime / plainTime : 0;
}
BENCHMARK(NetLuaPb_TenFieldReads);

}  // namespace

BENCHMARK_MAIN();
