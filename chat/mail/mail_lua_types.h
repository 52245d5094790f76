#pragma once

// The script binding of the mail records: ClientMail, ContactPerson,
// MailAward, the bodies, PlayerMailRecord, MailData and its small records,
// and the mail enumerations.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatMailRecordLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
