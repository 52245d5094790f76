#pragma once

// The form manager as scripts reach it (RegisterUiManagerLuaTypes):
// Game.UI.UIManager with Instance, the form, mask, query, hook, screen,
// preload and hiding operations, the measured figures as statics and the
// LayerEnum; Game.UI.FuncUIStateListener (UIManager.RegistFuncUIStateListener
// takes one); Game.UI.FunctionTagertEnum; and the hook types of the
// listener's two handlers and of the main-animation handler.
//
// UIManager.Instance.LuaScript = t takes t's "OnOpenUI" and "OnCloseUI".
//
// Also RegisterUiManagerComponents: the component types UIManager and
// ResourcesItemBase (UIBase and LangText must be registered first).

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiManagerLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
void RegisterUiManagerComponents(Platform::Engine::ComponentRegistry& registry);
