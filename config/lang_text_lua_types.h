#pragma once

// The script side of the text label: the class LangText with its public
// operations (over LangTextBase's members, and the graphic helpers
// SetDisable and ShowOutline), its TextStyle table and the read-write
// properties Lang and textStyle; and the engine's VertexGradient
// (VertexGradient.New(topLeft, topRight, bottomLeft, bottomRight) and its
// four corner fields), which ChangeChildVerticalColor takes.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterLangTextLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
