#pragma once

// The script layer's view of the UI render helpers: UIMaskHelper (a
// global class), which scripts set up and then ask to show its mask.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiRenderLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
