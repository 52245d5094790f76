#pragma once

// The script side of the per-player store: LocalDataManager (Instance, its
// members and operations). Formations cross as the battle rules' native
// objects; a saved battle record comes back as a table of its five
// members (nil when none is saved); journal times as the native date-time.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterLocalDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

// Drops OnCameraFollowChanged when it holds a script function. Main thread
// only.
void ForgetLocalDataScriptHooks();
