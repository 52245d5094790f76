#pragma once

// What scripts reach of the scene logic maps, under Game.GameMap: the
// random draws of AMapBaseLogic, EnterMap and OuterMap of HomeBaseLogic
// and StageBaseLogic, the stage logic's InvokeRecvCustomEventHandler
// hook (hook type StageBaseLogic::HandlerInvokeRecvCustomEvent) and the
// custom event it is called with.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapLogicLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
