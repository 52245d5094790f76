#pragma once

// What scripts reach of the building figures' routines, under
// Game.GameMap.Home (and, for scripts written before, Game.GameMap):
// WorkerActionSet (constructor, AppendAction, Start,
// ActionPlayFinish, PlayFinished, Update, HomeWorkerUnit, configId), the
// WorkerAction base (Parse, Play, Reset) and the six actions, each with its
// constructor taking the set and its parameter fields (Update on ActionIdle
// and ActionPlayAct).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterHomeWorkerActionLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
