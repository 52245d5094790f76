#pragma once

// The script side of ConfigTools' own operations: the cached row lookups,
// the derived lookups, the chat-look lists, the staff configuration
// readers, TalkerEnumToIndex, ToLanguageType, ParseFunctionEnum,
// UpdateDataTime and the MaxRandomCount constant, as statics of the class
// scripts know as Game.DataCenter.ConfigTools. Rows travel as native
// objects shared with the caches; ParseStaffConfig gives a native map of
// text to text, which the staff readers take back. The home helpers are
// not offered: they need the native home model.

namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: the registry binds ConfigToolsHooks (RegisterGameUtilsLuaTypes).
void RegisterConfigToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
