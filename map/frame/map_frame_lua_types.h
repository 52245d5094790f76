#pragma once

// The map frame's script surface, under "Game.GameMap.": GameModuleMap (the
// enter, leave, show and atlas operations, the progress values and the
// seven class-wide hooks), MapMain (its instance, the class-wide values
// scripts read and set, the camera operations, the drop-reward calls and
// the LuaMapMain hooks), MapCtrl (its instance, the 33 ms task list and
// the logic clock) and the frame task types (CustomFrameUpdateTask.Create
// takes a script function).
//
// Hooks take script functions; nil uninstalls. When the Lua environment
// manager is replaced, the module's and the frame's hooks forget the
// script functions they hold.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapFrameLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
