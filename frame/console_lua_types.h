#pragma once

// The developer console's types that scripts reach, under "Game.":
// ConsoleMain (the master switch, filing a line under a tag, showing the
// console, its trace view, the command input and picker, the export, and
// the console's instance with its switches) and ConsoleItem (a row's Set).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterConsoleLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
