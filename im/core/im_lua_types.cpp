/*
 * Describes the chat facade, IMSDKCenter, to the Lua layer: which members scripts may use, under
 * which names and with which argument names. Four functions each add one group of members to the
 * same binder, and ImLuaSdkCenterBinder runs them and returns the result. RegisterImLuaTypes hands
 * that function to the type registry, along with the delegate type for the error-code hook. It
 * also arranges for the hook to be dropped when the script state is replaced, since the hook sits
 * in a static of the facade and would otherwise outlive the state that installed it.
 */
#include "im/core/im_lua_types.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "frame/lua_env_manager.h"
#include "im/core/application_entity.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/core/mail_entity.h"
#include "im/core/message.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using CommonLang::Ref;
using CommonLang::Str;
using S = IMSDKCenter;
using Action = S::Action;
using UsersHandler = S::UsersHandler;

// Binds the static members, the connection settings and login. AppKey, ServerIP, ServerPort and
// IMUser get a getter and no setter, so scripts go through SetAppKey, SetAddress and InitIMUser,
// while LoginedUserId and GetMessageSimpleDescAction are bound as the fields themselves.
void ImLuaLifecycle(ClassBinder<S>& b) {
  // The getter is a lambda that asks for the instance when it runs, so no pointer taken at
  // registration is kept. The brace lists name the script's arguments; the S& that a lambda takes
  // first is not among them.
  b.StaticProperty("Instance", [] { return S::SharedInstance(); })
      .StaticProperty(
          "InvokeErrorCodeHandler", [] { return S::InvokeErrorCodeHandler; },
          [](S::HandlerInvokeErrorCode hook) { S::InvokeErrorCodeHandler = std::move(hook); })
      .Static("Destroy", &S::Destroy)
      .Static("Outer", &S::Outer)
      .Static("CatchS2C", &S::CatchS2C)
      .Static("CreateMail", &S::CreateMail, {"mailId", "receiveTime", "status", "flag", "content"})
      .Property("AppKey", [](const S& s) { return s.AppKey; })
      .Property("ServerIP", [](const S& s) { return s.ServerIP; })
      .Property("ServerPort", [](const S& s) { return s.ServerPort; })
      .Property("IMUser", [](const S& s) { return s.IMUser; })
      .Field("LoginedUserId", &S::LoginedUserId)
      .Field("GetMessageSimpleDescAction", &S::GetMessageSimpleDescAction)
      .Method("SetAppKey", &S::SetAppKey, {"appkey"})
      .Method("SetAddress", &S::SetAddress, {"ip", "port"})
      .Method("InitIMUser", &S::InitIMUser, {"userEntity"})
      .Method("LoginServer", [](S& s, int64_t userId, const Str& info) { s.LoginServer(userId, info); },
              {"userId", "gameUserInfo"})
      .Method("LoginServer",
              [](S& s, int64_t userId, const Str& info, Action callback) {
                // LoginServer is bound twice under one name, told apart by two or three arguments.
                // Lambdas are used because a bare member pointer can neither pick an overload nor
                // carry a default argument.
                s.LoginServer(userId, info, std::move(callback));
              },
              {"userId", "gameUserInfo", "callback"})
      .Method("LogoutServer", &S::LogoutServer);
}

// Binds the session, channel and message-history calls. Scripts find a member by the quoted
// string, so the spelling and letter case of each are part of the script interface: changing one
// breaks the scripts that use it, even though the C++ still compiles.
void ImLuaSessions(ClassBinder<S>& b) {
  // The result of the chain is discarded, so the calls count only through their effect on `b`
  // itself.
  b.Method("RequestDelectChannel", &S::RequestDelectChannel, {"channelId", "callback"})
      .Method("RequestExitChannel", &S::RequestExitChannel, {"channelId", "callback"})
      .Method("GetAllSessions", &S::GetAllSessions)
      .Method("OpenSession", &S::OpenSession, {"sessionId", "isRefresh"})
      .Method("CloseSession", &S::CloseSession, {"sessionId"})
      .Method("HasOpenedSession", &S::HasOpenedSession, {"sessionId"})
      .Method("GetSessionMembers", &S::GetSessionMembers, {"sessionId", "callBack"})
      .Method("LoadAllSessions", &S::LoadAllSessions)
      .Method("DeleteSession", &S::DeleteSession, {"sessionId"})
      .Method("clearIMSessionUnReadCount", &S::clearIMSessionUnReadCount, {"sessionId"})
      .Method("getChatSession", &S::getChatSession, {"classify"})
      .Method("GetSessionByID", &S::GetSessionByID, {"sessionId"})
      .Method("getChatSessionByMembers", &S::getChatSessionByMembers, {"keyType", "userIdList"})
      .Method("TopSession", &S::TopSession, {"sessionId", "callBack"})
      .Method("CancelTopSession", &S::CancelTopSession, {"sessionId", "callBack"})
      .Method("ShieldSession", &S::ShieldSession, {"sessionId", "callBack"})
      .Method("CancelShieldSession", &S::CancelShieldSession, {"sessionId", "callBack"})
      .Method("DisturbSession", &S::DisturbSession, {"sessionId", "callBack"})
      .Method("CancelDisturbSession", &S::CancelDisturbSession, {"sessionId", "callBack"})
      .Method("openChatSession", &S::openChatSession, {"classify", "sessionId", "messageId", "messageTime"})
      .Method("jumpToMessage", &S::jumpToMessage, {"classify", "sessionId", "messageId", "messageTime"})
      .Method("prviousPage", &S::prviousPage, {"classify", "sessionId"})
      .Method("nextPage", &S::nextPage, {"classify", "sessionId"})
      .Method("getSessionMessages", &S::getSessionMessages, {"channelId", "time", "count"})
      .Method("getSessionMessagesBeforeTime", &S::getSessionMessagesBeforeTime, {"channelId", "time", "count"})
      .Method("getSessionMessagesAfterTime", &S::getSessionMessagesAfterTime, {"channelId", "time", "count"})
      .Method("getMessage", &S::getMessage, {"messageId"})
      .Method("RequestOfflineMessages", &S::RequestOfflineMessages, {"callback"});
}

// Binds the sending calls. Both forms of SendMessage take two arguments, so the count can't
// separate them, only the types: a session id and a message, or a message and a callback. The
// first form returns the facade's result to the script; the second returns nothing.
void ImLuaMessages(ClassBinder<S>& b) {
  b.Method("SendTextMessage", &S::SendTextMessage, {"sessionId", "from", "text", "aitList"})
      .Method("SendCustomMessage", &S::SendCustomMessage, {"sessionId", "from", "jsonText", "timeMS"})
      .Method("SendMessage",
              [](S& s, const Str& sessionId, const Ref<Message>& message) { return s.SendMessage(sessionId, message); },
              {"sessionId", "message"})
      .Method("SendMessage",
              [](S& s, const Ref<Message>& message, Action callBack) { s.SendMessage(message, std::move(callBack)); },
              {"message", "callBack"})
      .Method("SendLocalTextMessage", &S::SendLocalTextMessage, {"sessionId", "from", "text", "aitList"})
      .Method("SendLocalCustomMessage", &S::SendLocalCustomMessage, {"sessionId", "from", "jsonText"})
      .Method("SendLocalTextSystemMessage", &S::SendLocalTextSystemMessage, {"sessionId", "content"})
      .Method("AppendSystemMessage", &S::AppendSystemMessage,
              {"channelId", "fromUid", "targetUid", "sendTimeMS", "messageType"});
}

// Binds users, friends, mail and applications. getApplications is bound once with the type alone
// and once with type and operate, so the number of arguments selects the form.
void ImLuaUsersAndMail(ClassBinder<S>& b) {
  b.Method("RequestGetUsers", &S::RequestGetUsers, {"users", "callback"})
      .Method("RequestAddFriend", &S::RequestAddFriend, {"imUserId", "callback"})
      .Method("RequestRemoveFriend", &S::RequestRemoveFriend, {"imUserIdList", "callBack"})
      .Method("RequestAllFriends", &S::RequestAllFriends, {"callback"})
      .Method("AddUser", &S::AddUser, {"userId", "userName", "relation"})
      .Method("GetAllUsers", &S::GetAllUsers)
      .Method("GetAllFriends", &S::GetAllFriends)
      .Method("GetIMUser", &S::GetIMUser, {"imUserId", "isAppendRequests"})
      .Method("GetIMUsers", &S::GetIMUsers, {"imUserIds", "callback"})
      .Method("GetIMUserAsync", &S::GetIMUserAsync, {"imUserId", "callback"})
      .Method("AppendMail", &S::AppendMail, {"mailEntity"})
      .Method("AppendMails", &S::AppendMails, {"list"})
      .Method("UpdateMail", &S::UpdateMail, {"mailEntity"})
      .Method("DeleteMail", &S::DeleteMail, {"mailId"})
      .Method("deleteMails", &S::deleteMails, {"list"})
      .Method("getMail", &S::getMail, {"mailId"})
      .Method("getAllMails", &S::getAllMails)
      .Method("getMails", &S::getMails, {"offset", "count"})
      .Method("getUnreadMails", &S::getUnreadMails, {"offset", "count"})
      .Method("getReadedMails", &S::getReadedMails, {"offset", "count"})
      .Method("getMailsByFlag", &S::getMailsByFlag, {"flag", "offset", "count"})
      .Method("getApplications", [](S& s, int32_t type) { return s.getApplications(type); }, {"type"})
      .Method("getApplications",
              [](S& s, int32_t type, int32_t operate) { return s.getApplications(type, operate); },
              {"type", "operate"})
      .Method("getApplication", &S::getApplication, {"applyId"})
      .Method("getApplicationByUserID", &S::getApplicationByUserID, {"userId"})
      .Method("RequestOperateApplication", &S::RequestOperateApplication,
              {"applicationEntities", "operateType", "callback"});
}

// Each call builds a fresh binder and keeps no state between calls. The groups can run in any
// order, since the forms of an overloaded name all sit within one group.
ClassBinder<S> ImLuaSdkCenterBinder() {
  ClassBinder<S> b("IMSDKCenter");
  ImLuaLifecycle(b);
  ImLuaSessions(b);
  ImLuaMessages(b);
  ImLuaUsersAndMail(b);
  return b;
}

}  // namespace

namespace {

// The error-code hook a replaced script state installed goes with it.
void ImLuaForgetScriptHooks() { Platform::Lua::ForgetScriptHook(S::InvokeErrorCodeHandler); }
}  // namespace

void RegisterImLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static local is initialised once, so registering the types again, for example with another
  // registry, doesn't add the clearing function a second time. The token itself is not read, hence
  // maybe_unused.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ImLuaForgetScriptHooks);
  // Passes the function, not a finished binder, so the registry can build the description itself.
  registry.AddBinder("Game.IM.IMSDKCenter", &ImLuaSdkCenterBinder);
  // The delegate type is registered under the facade's full name plus its own, apart from the
  // InvokeErrorCodeHandler property that holds a value of this type. Renaming the type in C++ does
  // not change this string.
  registry.AddHook<S::HandlerInvokeErrorCode>("Game.IM.IMSDKCenter::HandlerInvokeErrorCode");
}
