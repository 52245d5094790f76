#pragma once

// Registration of the chat markup components (EmojiText, the emoji picker,
// the grouped emoji pager and its pages, the chat settings panel) and of
// their script exports. Needs the config components (LangText) and the
// frame's (UIBase, LuaScript) registered first.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatMarkupComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterChatMarkupLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
