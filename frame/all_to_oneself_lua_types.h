#pragma once

// The pop-up queue's types that scripts reach, under "Game.": the queue
// (GameAllToOneselfManager.Instance and its operations), the task
// interface, the task kinds with their creators, the parameters (fields,
// SetParam, PlayFinish, Dispose; GameUpgradeParam_Lua.New() for a
// script-filled upgrade parameter) and the parameters' hook types.
//
// A task or parameter reaches a script as the type it was handed out as:
// the queue's tasks show the interface's members.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterAllToOneselfLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
