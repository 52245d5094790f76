#pragma once

// The engine stand-in's cameras, ray casts, input, UI rectangles, layout
// and scroll views as scripts know them (Camera, Ray, RaycastHit,
// Physics, Input, Touch, TouchPhase, KeyCode, Application, Vector2, Rect,
// RectTransform, RectUtility, LayoutElement, ContentSizeFitter,
// ScrollRect), as globals. Register after RegisterEngineLuaTypes.

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterEngineCameraLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua
