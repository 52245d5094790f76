#pragma once

// The script binding of the mail records: ClientMail, ContactPerson,
// MailAward, the bodies, PlayerMailRecord, MailData and its small records,
// and the mail enumerations; also the script form of the config hook
// ConfigTools.SetMailConfigParam, which fills a MailConfigParam (dropped
// again when the script environment is replaced).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatMailRecordLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
