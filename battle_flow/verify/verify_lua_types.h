#pragma once

// What scripts reach of verification: the task they queue, the outcome
// their callback gets (and passes to BattleMain:SendBattleResult), the
// result on its way, and the simple result registry.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterBattleVerifyLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
