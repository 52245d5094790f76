#pragma once

// What scripts reach of Externs: the class Externs with its integer pair
// (Externs.Int2) and travel time (Externs.PathTime), the engine's integer
// 2D vector (Vector2Int), and Externs' extension members as methods of
// the engine's types: ToInt2, ToVector2i, ToSmallBlock, XZ and
// TerrainPosByLua on 3D vectors; ScreenToWorldY0 and X0Y on 2D vectors;
// Copy on scene objects; Sort on transforms. Tweens reach scripts as the
// engine's tween handles; callbacks are script functions or nil.
//
// Left out: protocol points (no script form) and TerrainPos, which
// changes its vector in place (scripts get the value from
// TerrainPosByLua).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterExternsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
