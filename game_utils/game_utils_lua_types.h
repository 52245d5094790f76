#pragma once

// The game utilities' types that scripts reach (ConfigTools' and
// DataTools' hooks, Loom, Fun, TimeHelper, JsonTools, ClientJson, the
// CVector family) and the hook types they declare, added in this order.
//
// Left out on purpose: Loom's worker hand-offs (a script function must not
// run off the main thread), Fun's variadic forms (scripts join their text
// and pass one value), and members taking or giving dates and spans, which
// have no script form yet, and DataTools' player-info hook, whose answer
// is a server message scripts cannot build.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterGameUtilsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
