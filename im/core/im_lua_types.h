#pragma once

// The script surface of the chat core: `IMSDKCenter` as "Game.IM.IMSDKCenter"
// (its class-wide operations, the facade as `Instance` with nearly every
// operation, the readable settings, and LoginedUserId,
// GetMessageSimpleDescAction and the class-wide InvokeErrorCodeHandler to
// set), with the hook type "Game.IM.IMSDKCenter::HandlerInvokeErrorCode".
//
// Left out: SendLocalMessage, and RegistIMEvent, whose callback runs on the
// chat thread, where no script may run.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterImLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
