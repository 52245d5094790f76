#pragma once

// The recycling scroll list as scripts reach it: UnChangeSizeInfinityScroll
// with its constants, settings, hooks and operations, and the hook types
// "UnChangeSizeInfinityScroll::SetItemInfoHandler" and
// "UnChangeSizeInfinityScroll::DeleteItemAsyncHandler". Scripts reach a
// list through UnChangeSizeInfinityScroll.Get(gameObject) and
// UnChangeSizeInfinityScroll.Add(gameObject), which hand it out as the
// list itself whatever type a generic component lookup would give.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterScrollListLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
