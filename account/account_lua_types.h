#pragma once

// The account subsystem's script surface: Game.DataCenter.GameAccount (the
// login state and the directory login, line-up, game-token and notice
// operations), Game.DataCenter.ServerData (the server directory, reached
// as ServerData.Instance) and the records they hand out (ServerLineUpToken,
// ClientServerInfo, ServerAddress, ClientServerAddress, GameNoticeData).
//
// For scripts: the account's players and both line-up token maps read as
// fresh tables keyed by server id; lists (notices, unread ids, class ids,
// a class's servers) read as copies, whose notice records are shared with
// the native side. dirpb and gamepb records travel as message views.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterAccountLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
