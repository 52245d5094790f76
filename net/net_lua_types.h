#pragma once

// The network subsystem's script surface: the protocol namespaces
// (`gamepb`, `impb`, `loginpb`, `dirpb`, `battlereportpb`, lua_pb_view.h),
// the enums scripts name by path (`gamepb.ErrorCode`, `dirpb.PlatformType`
// and the others of the client's list), ErrorCodeLogs, ServerMsg,
// ProtoHelper and PlatformTypeTools, and the error-code language hook as
// a property of ConfigTools (`ConfigTools.GetErrorCodeLanguage`).
//
// For scripts: `ProtoHelper.ToServerMsg(msg [, fullName])` stamps a view
// (the message's own type when no name is given; an unknown name is an
// error), `ServerMsg.ProtoType` reads the full name, `smsg:Parse(fullName)`
// gives the view or nil, and `ProtoHelper.CreatePbHomeRewards()` gives an
// empty list of `gamepb.HomeRewardItem` (`:Add()` appends an element).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterNetLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
