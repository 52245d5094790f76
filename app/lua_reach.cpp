/*
 * Checks the configured script lists against a registry and tallies the outcome. ReadLuaReach
 * walks the types and then the callbacks, asks the registry for each full name, and records the
 * answer twice: as an entry in list order and as a count in its group. Bound totals and report
 * text come from the entries alone.
 */
#include "app/lua_reach.h"

#include <algorithm>
#include <string_view>

#include "frame/lua_gen_config.h"
#include "platform/lua/lua_type_registry.h"

namespace {

void LuaReachCount(std::vector<LuaReachGroup>& groups, std::string_view name, bool bound) {
  // The iterator is taken again after push_back, as growth may move the storage and leave the old
  // one dangling.
  auto it = std::ranges::find(groups, name, &LuaReachGroup::name);
  if (it == groups.end()) {
    groups.push_back({std::string(name), 0, 0});
    it = groups.end() - 1;
  }
  ++it->listed;
  if (bound) ++it->bound;
}

int32_t LuaReachBound(const std::vector<LuaReachEntry>& entries) {
  return static_cast<int32_t>(std::ranges::count(entries, true, &LuaReachEntry::bound));
}

// An empty list still yields its total line, "0 of 0 bound".
std::string LuaReachText(const std::vector<LuaReachEntry>& entries) {
  std::string text;
  for (const LuaReachEntry& e : entries) text += (e.bound ? "bound " : "pending ") + e.name + "\n";
  return text + std::to_string(LuaReachBound(entries)) + " of " + std::to_string(entries.size()) + " bound\n";
}

}  // namespace

int32_t LuaReach::BoundTypes() const { return LuaReachBound(types); }
int32_t LuaReach::BoundHooks() const { return LuaReachBound(hooks); }
std::string LuaReach::TypeReport() const { return LuaReachText(types); }
std::string LuaReach::HookReport() const { return LuaReachText(hooks); }

LuaReach ReadLuaReach(const Platform::Lua::LuaTypeRegistry& registry) {
  LuaReach reach;
  for (const LuaGenType& type : LuaGenConfig::LuaCallCorvel()) {
    const std::string name = type.FullName();
    const bool bound = registry.Has(name);
    reach.types.push_back({name, bound});
    // Only the program's own types are grouped by namespace; others share one group per origin.
    LuaReachCount(reach.typeNamespaces,
                  type.Origin == LuaTypeOrigin::Own ? type.Namespace : LuaTypeOriginName(type.Origin), bound);
  }
  for (const LuaHookType& hook : LuaGenConfig::CorvelCallLua().OwnCallbacks) {
    const std::string name = hook.FullName();
    const bool bound = registry.HasHook(name);
    reach.hooks.push_back({name, bound});
    LuaReachCount(reach.hookOwners, hook.Owner, bound);
  }
  reach.registryTypes = static_cast<int32_t>(registry.Count());
  reach.registryHooks = static_cast<int32_t>(registry.HookNames().size());
  reach.blackListed = LuaGenConfig::BlackListCount();
  return reach;
}
