#pragma once

// The script surface of the game connection: `ServerMain` (the script
// sends, catches and releases by full type name, the ping, the returns to
// login, the enter-game error hook, pause, resume, quit, and ClientBlock to
// read), `MessageBridge.MsgPackage` (the entry CatchByLua gives),
// `NetHelper` (its state, the two script hooks ToReConnectHandler and
// ToBackLoginHandler, ToBlock and ToSuccess) and `NetError` (Regist,
// UnRegist, ShowError by text or code), with the hook types
// "ServerMain::RepCallback", "NetHelper::HandlerToReConnect" and
// "NetHelper::HandlerToBackLogin".
//
// A script handler is known by its function: ReleaseByLua(type, fn) and
// NetError.UnRegist(fn) find the entry that the same function made.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterServerMainLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
