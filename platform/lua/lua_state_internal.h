#pragma once

// Between the state and the libraries it installs; not for other callers.

#include <cstdint>
#include <string>

#include <lua.hpp>

#include "platform/lua/lua_state.h"

namespace Platform::Lua {

// The core of a state made by LuaState.
inline LuaCore* CoreOf(lua_State* L) {
  return *static_cast<LuaCore**>(lua_getextraspace(L));
}

// Charges `steps` instructions of C-side work to the running call's
// budget; raises the limit error when the budget (or the state's time) is
// spent. Only inside a function Lua called.
void ChargeSteps(lua_State* L, uint64_t steps);

// print's arguments as print shows them: their texts, tab-separated.
// Only inside a function Lua called.
std::string PrintLine(lua_State* L);

// Replace the functions of the string and table libraries whose work is
// not bounded by the instructions that call them. Each works on the
// library table on top of the stack.
void InstallStringFunctions(lua_State* L);
void InstallTableFunctions(lua_State* L);

// Opens what an application state offers its scripts (app_lua_state.cpp);
// a function for a protected call.
int OpenApplicationLibraries(lua_State* L);

}  // namespace Platform::Lua
