#pragma once

// The member `name` of a script table when it is a function; an empty
// reference when the table is not valid, not a table, or its member is not
// a function. Main thread only.

#include "platform/lua/lua_state.h"

Platform::Lua::LuaRef AccountTableFunction(const Platform::Lua::LuaRef& table, const char* name);
