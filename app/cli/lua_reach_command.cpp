/*
 * Binds the client's script types into a fresh registry, has the registry compared with the listed
 * types and hooks, and reports the outcome both as JSON and as text lines. Both forms draw on the
 * same LuaReach value and the same pending list, so their counts agree. Anything left pending also
 * marks the command as failed.
 */
#include "app/cli/lua_reach_command.h"

#include <fmt/format.h>

#include <string>

#include "app/lua_reach.h"
#include "app/lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace tolvane {
namespace {

nlohmann::json LuaReachGroupsJson(const std::vector<LuaReachGroup>& groups) {
  nlohmann::json list = nlohmann::json::array();
  for (const LuaReachGroup& g : groups) list.push_back({{"name", g.name}, {"listed", g.listed}, {"bound", g.bound}});
  return list;
}

// The name column is a minimum of 48 characters: a longer name pushes its own counts to the right
// and is not cut.
void LuaReachGroupLines(CommandOutput& out, const std::vector<LuaReachGroup>& groups) {
  for (const LuaReachGroup& g : groups)
    out.Line(fmt::format("  {:<48} {:>4} of {}", g.name.empty() ? "(no namespace)" : g.name, g.bound, g.listed));
}

}  // namespace

int RunLuaReachCommand(CommandOutput& out) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterClientLuaTypes(registry);
  const LuaReach reach = ReadLuaReach(registry);

  nlohmann::json pending = nlohmann::json::array();
  // The loop goes over pointers, so neither vector is copied. Types come before hooks, so the
  // first name in the failure line is a type whenever one is pending.
  for (const auto* entries : {&reach.types, &reach.hooks})
    for (const LuaReachEntry& e : *entries)
      if (!e.bound) pending.push_back(e.name);

  auto& json = out.Json();
  json["types"] = {{"listed", reach.types.size()},
                   {"bound", reach.BoundTypes()},
                   {"registry", reach.registryTypes},
                   {"namespaces", LuaReachGroupsJson(reach.typeNamespaces)}};
  json["hooks"] = {{"listed", reach.hooks.size()},
                   {"bound", reach.BoundHooks()},
                   {"registry", reach.registryHooks},
                   {"owners", LuaReachGroupsJson(reach.hookOwners)}};
  json["black_list"] = reach.blackListed;
  json["pending"] = pending;

  out.Line(fmt::format("types scripts reach: {} of {} listed, in {} namespaces ({} in the registry)",
                       reach.BoundTypes(), reach.types.size(), reach.typeNamespaces.size(), reach.registryTypes));
  LuaReachGroupLines(out, reach.typeNamespaces);
  out.Line(fmt::format("callback types a script function stands in for: {} of {} listed, in {} owner classes ({} in "
                       "the registry)",
                       reach.BoundHooks(), reach.hooks.size(), reach.hookOwners.size(), reach.registryHooks));
  LuaReachGroupLines(out, reach.hookOwners);
  out.Line(fmt::format("members never bound (black list): {}", reach.blackListed));
  if (pending.empty()) {
    out.Line("pending: none");
  } else {
    out.Line(fmt::format("pending: {}", pending.size()));
    for (const auto& name : pending) out.Line("  " + name.get<std::string>());
    // front() needs a non-empty list, which this branch guarantees. The failure is raised after
    // the full list is written.
    out.Fail(fmt::format("lua reach: {} listed entries are not bound, first {}", pending.size(),
                         pending.front().get<std::string>()));
  }
  return static_cast<int>(pending.size());
}

}  // namespace tolvane
