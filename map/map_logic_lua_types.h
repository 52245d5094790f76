#pragma once

// What scripts reach of the scene logic maps, under Game.GameMap: the
// random draws and the event queues of AMapBaseLogic, EnterMap and
// OuterMap of HomeBaseLogic and StageBaseLogic, the stage logic's
// InvokeRecvCustomEventHandler hook and the custom event it is called
// with (scripts may make one), the event bases (a B2M event's Key),
// EventDispatch (made with its two receivers, hook types
// EventDispatch::HandlerDispachSendMapEvent and HandlerInvokeRecvMapEvent),
// and a map's fog, ExploreComp, with its three view listeners
// (exploreListHandler, exploreHashSetHandler, exploreArrayHandler: hook
// types ExploreComp::ViewExploreTiledsListHandler,
// ViewExploreTiledsHashSetHandler, ViewExploreTiledArrayHandler; the set
// listener's set is a CellSet: Count, Contains, ToList ascending).
//
// A script's fog listeners are dropped when the script state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapLogicLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
