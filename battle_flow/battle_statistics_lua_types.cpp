/*
 * Binds the per-formation battle statistics to Lua, letting scripts work on the native maps
 * instead of on copies. StatisticMapProxy supplies the table-like operations, and the two Marshal
 * specialisations apply it to the unit map and to the map of all units. The class binder then
 * exposes the owning object, whose allStatistics property hands out such a proxy. A plain Lua
 * table is taken as well for a unit's statistic, and is converted into a new map.
 */
#include "battle_flow/battle_statistics_lua_types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

// Named, not anonymous: the marshallers below derive from these.
namespace BattleStatisticsLua {

using Platform::Lua::ArgContext;
using Platform::Lua::LuaError;
using Platform::Lua::Marshal;

// A script's view of a statistic map, keyed as the map is (formation
// index or field); reads and writes go through to the native map.
template <class M>
struct StatisticMapProxy : Platform::Lua::detail::ContainerProxy<M, StatisticMapProxy<M>> {
  using Base = Platform::Lua::detail::ContainerProxy<M, StatisticMapProxy<M>>;
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static constexpr const char* kName = "native statistic map";

  // A key that does not match K reads as nil instead of raising, as a missing key in a plain table
  // would. Match is asked first because ReadKey raises on a mismatch.
  static int Index(lua_State* L) {
    return Platform::Lua::NativeGuard(L, [L]() -> int {
      const M& m = Base::Self(L);
      const V* found = Marshal<K>::Match(L, 2) == 0 ? nullptr : m.Find(ReadKey(L, 2));
      if (found == nullptr) {
        lua_pushnil(L);
      } else {
        Marshal<V>::Push(L, *found);
      }
      return 1;
    });
  }
  static int NewIndex(lua_State* L) {
    return Platform::Lua::NativeGuard(L, [L]() -> int {
      M& m = Base::Self(L);
      // The key is read before the value is looked at, so a key of the wrong type raises even when
      // the assignment is a removal.
      const K key = ReadKey(L, 2);
      if (lua_isnil(L, 3)) {
        m.Remove(key);
      } else {
        m.Put(key,
              Marshal<V>::Read(L, 3, ArgContext{"a statistic map entry", ArgContext::kValue, {}}));
      }
      return 0;
    });
  }
  static int Len(lua_State* L) {
    // The number of entries whatever the keys are, unlike the border that # finds in a plain
    // table.
    lua_pushinteger(L, Base::Self(L).Count());
    return 1;
  }
  // next(map, key): the entry after `key` in the map's order.
  static int Next(lua_State* L) {
    // Keeps no iterator between calls: each step scans from the start for the previous key and
    // returns the entry behind it. With keys 1, 4, 7 and `after` 4, the scan passes 1, sets `take`
    // at 4 and returns 7. A full walk therefore costs quadratic time in the entry count.
    return Platform::Lua::NativeGuard(L, [L]() -> int {
      M* m = Base::Find(L, 1);
      if (m == nullptr) throw LuaError(Platform::Lua::ExpectedText(L, 1, kName));
      bool take = lua_isnil(L, 2);
      // With a nil key, `take` is already true and the first entry is returned, so the default K
      // is never compared.
      const K after = take ? K{} : ReadKey(L, 2);
      for (const auto& entry : *m) {
        if (take) {
          Marshal<K>::Push(L, entry.Key);
          Marshal<V>::Push(L, entry.Value);
          return 2;
        }
        take = entry.Key == after;
      }
      // When `after` was the last key, or the map is empty and the key nil, `take` is true here
      // and the nil below ends the walk.
      if (!take) throw LuaError("invalid key to 'next'");  // removed while walked
      lua_pushnil(L);
      return 1;
    });
  }

 private:
  static K ReadKey(lua_State* L, int idx) {
    return Marshal<K>::Read(L, idx, ArgContext{"a statistic map key", ArgContext::kValue, {}});
  }
};

using UnitStatistic = GameFormationStatistic::UnitStatistic;
using AllStatistics = GameFormationStatistic::AllStatistics;

}  // namespace BattleStatisticsLua

namespace Platform::Lua {

// Has to stand before the binder below, since a specialisation must be declared before the first
// use that would instantiate the general template.
template <>
struct Marshal<std::shared_ptr<BattleStatisticsLua::UnitStatistic>>
    : BattleStatisticsLua::StatisticMapProxy<BattleStatisticsLua::UnitStatistic> {
  using UnitStatistic = BattleStatisticsLua::UnitStatistic;
  using Proxy = BattleStatisticsLua::StatisticMapProxy<UnitStatistic>;
  using Field = GameFormationStatistic::StatisticFieldEnum;

  // A proxy gives its own map; a table a new one, fields ascending.
  static std::shared_ptr<UnitStatistic> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_type(L, idx) != LUA_TTABLE) return Proxy::Read(L, idx, ctx);
    // The pushes below move the stack top, so a negative index would point at another slot inside
    // the loop.
    idx = lua_absindex(L, idx);
    std::vector<std::pair<Field, int64_t>> fields;
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      const Field field =
          Marshal<Field>::Read(L, -2, ArgContext{ctx.function, ctx.position, "field"});
      fields.emplace_back(
          field, Marshal<int64_t>::Read(L, -1, ArgContext{ctx.function, ctx.position, "value"}));
      // Drops the value but leaves the key, which the following lua_next needs to continue.
      lua_pop(L, 1);
    }
    // lua_next promises no order, so the pairs are sorted to make equal tables fill the map alike:
    // fields met as 2, 0, 1 are put as 0, 1, 2.
    std::sort(fields.begin(), fields.end());
    auto statistic = CommonLang::New<UnitStatistic>();
    for (const auto& [field, value] : fields) statistic->Put(field, value);
    return statistic;
  }
  static int Match(lua_State* L, int idx) {
    // Only the type is tested here; a bad field or value inside the table raises later, in Read.
    return lua_type(L, idx) == LUA_TTABLE ? 1 : Proxy::Match(L, idx);
  }
};

// Has no table form: it inherits the proxy's Read and Match unchanged.
template <>
struct Marshal<std::shared_ptr<BattleStatisticsLua::AllStatistics>>
    : BattleStatisticsLua::StatisticMapProxy<BattleStatisticsLua::AllStatistics> {};

}  // namespace Platform::Lua

namespace {

using BattleStatisticsLua::AllStatistics;
using BattleStatisticsLua::UnitStatistic;

Platform::Lua::ClassBinder<GameFormationStatistic> GameFormationStatisticLuaBinder() {
  using M = GameFormationStatistic;
  using Field = M::StatisticFieldEnum;
  Platform::Lua::ClassBinder<M> b("GameFormationStatistic");
  b.Constructor<>()
      .Enum<Field>("StatisticFieldEnum", {{"TotalDamage", Field::TotalDamage},
                                          {"TotalHittedDamage", Field::TotalHittedDamage},
                                          {"TotalCure", Field::TotalCure}})
      .Property(
          "allStatistics", [](const M& m) { return m.allStatistics; },
          [](M& m, std::shared_ptr<AllStatistics> all) {
            // Refusing nil keeps a script from leaving the object without a map.
            if (all == nullptr) throw CommonLang::ArgumentNullException("allStatistics");
            m.allStatistics = std::move(all);
          })
      .Method("AddUnitStatistic",
              [](M& m, const std::shared_ptr<HalvoCommon::HalvoUnitReport>& unitReport) {
                // The report is dereferenced on the next line, so nil has to be turned into an
                // exception first. This overload takes one argument, the other one an index and a
                // statistic.
                if (unitReport == nullptr) throw CommonLang::ArgumentNullException("unitReport");
                m.AddUnitStatistic(*unitReport);
              },
              {"unitReport"})
      .Method("AddUnitStatistic",
              [](M& m, int32_t index, std::shared_ptr<UnitStatistic> statistic) {
                m.AddUnitStatistic(index, std::move(statistic));
              },
              {"index", "statistic"})
      .Method("AppendStatistic", &M::AppendStatistic, {"index", "field", "value"})
      .Method("Clone", &M::Clone)
      .Method("Dispose", &M::Dispose);
  return b;
}

}  // namespace

void RegisterBattleStatisticsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.Battle.GameFormationStatistic", "", &GameFormationStatisticLuaBinder);
}
