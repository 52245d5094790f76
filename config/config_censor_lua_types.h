#pragma once

// The script surface of the censored-word filter: the global class
// ConfigCensorWordTools with FormatCensorWord(text, callback),
// CheckCensorWord(content) and the lists AllCensorWords and
// AllCensorWordChars (native lists, readable and replaceable).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterConfigCensorLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
