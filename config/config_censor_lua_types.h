#pragma once

// The script surface of the censored-word filter: the global class
// ConfigCensorWordTools with FormatCensorWord(text, callback),
// CheckCensorWord(content) and the lists AllCensorWords and
// AllCensorWordChars (native lists, readable and replaceable); and the
// trie's class CensoreWordTools with FormatCensorWord, CharMatch and the
// distance-rule hook OnCharMatch (a function of (chars, startIndex,
// findIndex) returning bool, chars a list of 16-bit character codes; nil
// restores the rule), dropped when the script state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterConfigCensorLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
