#pragma once

// The application frame's types that scripts reach and the hook types it
// declares, added in this order: GameApp, UIBase, LuaScript (also the
// global "LuaScript" that scripted components have always used),
// EventLuaScript, the two script object pools, the keyed routines' LuaCor
// and CorouineTask, which scripts drive though the script-facing list does
// not name them, and the start-up's types: the channel settings
// (read-only), the platform questions, the notifier and its sender hook,
// the loading kinds and tasks (LuaLoadTask for scripts' own), and the
// channel SDK bridge with its account records and the data-point
// controller.
//
// GameApp gives its flags and loading entries, and GameApp.Instance the
// registered root's members: the SDK forwards, the data points, the notch
// and version values, and root.OnFocus:Add(f) / :Remove(f) (the last
// handler added for f; script handlers are forgotten when the root's
// manager is replaced). Scripts hold no routines, so LoadBaseAsync runs the
// base load on the root, and LoadLuaEnvManager replaces the manager on the
// next frame, so a script of the old one is never cut off mid-call.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterFrameLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
