#pragma once

// The recycling scroll-list package's types that scripts reach, as globals:
// Scroller (reload, scroll position, spacing) and ScrollerCellView.

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterScrollerLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua
