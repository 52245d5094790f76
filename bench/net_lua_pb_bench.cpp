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
//   over the same ten reads in a plain C++ loop). The floor of a read by
//   name: a metamethod that looks the key up in a table of names, as the
//   view does, and answers a number kept there (ns_per_bare_index), plus
//   the protobuf reflection read of the field in C++ (ns_per_reflection);
//   x_floor is the view's read over their sum. What no read by name
//   through a metamethod can go below: the metamethod call alone, answering
//   a number without looking at the key (ns_per_bare_call), plus the same
//   reflection read; x_call_floor is the view's read over that sum.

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

// The view's metamethod without the message: the key is looked up in the
// table of names (the upvalue) and what is found there is the answer.
int NetPbBareIndex(lua_State* L) {
  lua_rawget(L, lua_upvalueindex(1));
  return 1;
}

constexpr const char* kNetPbFieldNames[kNetPbFields] = {"level",    "exp",      "diamond", "resStamina", "cityPosX",
                                                        "cityPosY", "resWood", "resFood", "resStone",   "resGold"};

// The metamethod called and answering, with no lookup at all.
int NetPbBareCall(lua_State* L) {
  lua_pushinteger(L, 1);
  return 1;
}

// The ten fields read through protobuf's reflection, as the view reads them.
int64_t NetPbReflectionSum(const google::protobuf::Message& m,
                           const google::protobuf::FieldDescriptor* const (&fields)[kNetPbFields]) {
  namespace pb = google::protobuf;
  const pb::Reflection* r = m.GetReflection();
  int64_t sum = 0;
  for (const pb::FieldDescriptor* f : fields) {
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: sum += r->GetInt32(m, f); break;
      case pb::FieldDescriptor::CPPTYPE_INT64: sum += r->GetInt64(m, f); break;
      case pb::FieldDescriptor::CPPTYPE_UINT32: sum += r->GetUInt32(m, f); break;
      default: sum += static_cast<int64_t>(r->GetUInt64(m, f)); break;
    }
  }
  return sum;
}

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
      lua_State* L = state.State().Raw();
      LuaPbView::Push(L, info);
      lua_setglobal(L, "U");
      lua_newuserdatauv(L, 8, 0);
      lua_createtable(L, 0, 1);
      lua_createtable(L, 0, kNetPbFields);
      for (int i = 0; i < kNetPbFields; ++i) {
        lua_pushinteger(L, i + 1);
        lua_setfield(L, -2, kNetPbFieldNames[i]);
      }
      lua_pushcclosure(L, NetPbBareIndex, 1);
      lua_setfield(L, -2, "__index");
      lua_setmetatable(L, -2);
      lua_setglobal(L, "B");
      lua_newuserdatauv(L, 8, 0);
      lua_createtable(L, 0, 1);
      lua_pushcfunction(L, NetPbBareCall);
      lua_setfield(L, -2, "__index");
      lua_setmetatable(L, -2);
      lua_setglobal(L, "C");
    }
    for (int i = 0; i < kNetPbFields; ++i) fields[i] = info->GetDescriptor()->FindFieldByName(kNetPbFieldNames[i]);
    const std::string loop = "for i = 1, " + std::to_string(kNetPbLoops) + " do ";
    viewLoop = std::move(state.DoString("return function() local u, s = U, 0; " + loop +
                                  "s = s + u.level + u.exp + u.diamond + u.resStamina + u.cityPosX + u.cityPosY + "
                                  "u.resWood + u.resFood + u.resStone + u.resGold end; return s end",
                              "bench")
                   .at(0));
    bareLoop = std::move(state.DoString("return function() local u, s = B, 0; " + loop +
                                  "s = s + u.level + u.exp + u.diamond + u.resStamina + u.cityPosX + u.cityPosY + "
                                  "u.resWood + u.resFood + u.resStone + u.resGold end; return s end",
                              "bench")
                   .at(0));
    callLoop = std::move(state.DoString("return function() local u, s = C, 0; " + loop +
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
  Platform::Lua::LuaRef bareLoop;
  Platform::Lua::LuaRef callLoop;
  Platform::Lua::LuaRef nativeLoop;
  const google::protobuf::FieldDescriptor* fields[kNetPbFields] = {};
};

double NetPbSeconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void NetLuaPb_TenFieldReads(benchmark::State& st) {
  NetPbWorld w;
  double viewTime = 0;
  double nativeTime = 0;
  double plainTime = 0;
  double bareTime = 0;
  double reflectionTime = 0;
  double callTime = 0;
  int64_t sink = 0;
  for (const auto* f : w.fields)
    if (f == nullptr) {
      st.SkipWithError("a field of the loop is not in the message");
      return;
    }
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
    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w.state.Call(w.bareLoop));
    bareTime += NetPbSeconds(t);
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < kNetPbLoops; ++i) {
      benchmark::DoNotOptimize(w.info.get());
      sink += NetPbReflectionSum(*w.info, w.fields);
    }
    reflectionTime += NetPbSeconds(t);
    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w.state.Call(w.callLoop));
    callTime += NetPbSeconds(t);
  }
  benchmark::DoNotOptimize(sink);
  const double loops = static_cast<double>(st.iterations()) * kNetPbLoops;
  st.counters["ns_per_read"] = viewTime * 1e9 / (loops * kNetPbFields);
  st.counters["ns_per_native_call"] = nativeTime * 1e9 / loops;
  st.counters["x_accessors"] = nativeTime > 0 ? viewTime / nativeTime : 0;
  st.counters["x_plain"] = plainTime > 0 ? viewTime / plainTime : 0;
  const double reads = loops * kNetPbFields;
  st.counters["ns_per_bare_index"] = bareTime * 1e9 / reads;
  st.counters["ns_per_reflection"] = reflectionTime * 1e9 / reads;
  st.counters["x_floor"] = bareTime + reflectionTime > 0 ? viewTime / (bareTime + reflectionTime) : 0;
  st.counters["ns_per_bare_call"] = callTime * 1e9 / reads;
  st.counters["x_call_floor"] = callTime + reflectionTime > 0 ? viewTime / (callTime + reflectionTime) : 0;
}
BENCHMARK(NetLuaPb_TenFieldReads);

}  // namespace

BENCHMARK_MAIN();
