#pragma once

// The battle screens' operations their form scripts call: the head-up
// display's ShowView, SetLocalBattle and InitListener (its script calls
// them in that order when the form shows), and the result screen's.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterBattleScreensLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
