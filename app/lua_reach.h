#pragma once

// What scripts may reach, read from the client's one registry against the
// lists it was built for: each listed type and each listed callback type,
// bound or pending, by namespace and by owner class. The coverage reports
// under testdata/app are this report's text; `tolvane lua reach` prints it.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Lua {
class LuaTypeRegistry;
}

struct LuaReachGroup {
  std::string name;  // a namespace ("Game.App", "" for none, "engine") or an owner class
  int32_t listed = 0;
  int32_t bound = 0;
};

struct LuaReachEntry {
  std::string name;
  bool bound = false;
};

struct LuaReach {
  std::vector<LuaReachEntry> types;  // the listed types, in list order
  std::vector<LuaReachEntry> hooks;  // the program's own callback types, in list order
  std::vector<LuaReachGroup> typeNamespaces;  // in order of first appearance
  std::vector<LuaReachGroup> hookOwners;      // in order of first appearance
  int32_t registryTypes = 0;  // every type the registry holds, listed or not
  int32_t registryHooks = 0;
  int32_t blackListed = 0;  // members the black list names

  int32_t BoundTypes() const;
  int32_t BoundHooks() const;
  // "bound <name>" or "pending <name>" a line, then "<bound> of <total> bound".
  std::string TypeReport() const;
  std::string HookReport() const;
};

// REQUIRES: the registry holds what RegisterClientLuaTypes adds.
LuaReach ReadLuaReach(const Platform::Lua::LuaTypeRegistry& registry);
