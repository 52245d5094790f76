#pragma once

// GameFormationStatistic as scripts reach it ("GameFormationStatistic"):
// made with New, filled with AddUnitStatistic and AppendStatistic, read
// and written through allStatistics, whose maps are proxies of the native
// ones: m[k] reads (nil when absent), m[k] = v sets, m[k] = nil removes,
// #m counts and pairs(m) walks in the map's own order. A plain table
// {[field] = value} passes where a unit's statistic is expected and is
// copied, fields ascending. The map proxies are defined with this binding
// only: push those map types to scripts through it.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterBattleStatisticsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
