#pragma once

// UITools as scripts see it ("Game.UI.UITools", with "UITools.UIParam"):
// the dialog, form and function-goto entries and the script-installed
// hooks as static properties.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
