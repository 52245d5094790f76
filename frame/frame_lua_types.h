#pragma once

// The application frame's types that scripts reach and the hook types it
// declares, added in this order: GameApp's flags, UIBase, LuaScript (also
// the global "LuaScript" that scripted components have always used),
// EventLuaScript, the two script object pools, and the keyed routines'
// LuaCor and CorouineTask, which scripts drive though the script-facing
// list does not name them.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterFrameLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
