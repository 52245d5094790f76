#pragma once

// Registration of the tutorial host, the guide finger and the highlight
// frame, and of their script exports (Game.Guide.GuideAllMap,
// Game.UI.GuideFinger with its hooks, GuideFrame). The finger needs the
// script components (UIBase) registered first.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiGuideComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterUiGuideLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
