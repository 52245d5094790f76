#pragma once

// A home worker's walk as scripts reach it: "Game.GameMap.Home.WorkerMoveStatus"
// (CreateMoveStatus for a worker unit, with the two handlers a script may
// give: OnMoveStartHandler and OnMoveFinishedHandler, each called with the
// unit's id; its route, speed and progress; the blocked-route test), and
// the unit it moves, "Game.GameMap.Home.HomeWorkerUnit" (its id, validity,
// status kind, and ChangeStatus, which makes a move current).
//
// CreateMoveStatus takes the worker unit where the native form takes the
// unit's status component, which scripts do not reach.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterWorkerMoveStatusLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
