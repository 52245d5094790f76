#pragma once

// The game utilities' types that scripts reach (Loom, Fun, TimeHelper,
// JsonTools, ClientJson, the CVector family, ConfigTools' hooks) and the
// hook types they declare, added in this order.
//
// Left out on purpose: Loom's worker hand-offs (a script function must not
// run off the main thread), Fun's variadic forms (scripts join their text
// and pass one value), and members taking or giving dates and spans, which
// have no script form yet.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterGameUtilsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
