/*
 * Builds the bindings through which scripts reach the login state, the server directory and the
 * records both hand out. Each binder function fills a ClassBinder for one native class, and
 * RegisterAccountLuaTypes gives the functions' addresses to the registry under their full script
 * names. Most members are bound directly. Where a native type does not suit a script, a lambda
 * converts at the border: const protobuf records go out as plain message pointers, maps go out as
 * AccountLuaIdMap tables, and messages coming in are cast back to their concrete type before
 * native code sees them.
 */
#include "account/account_lua_types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/account_pb_marshal.h"
#include "account/game_account.h"
#include "account/server_data.h"
#include "base/lang/exceptions.h"
#include "net/lua_pb_view.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"

namespace {

using Platform::Lua::ClassBinder;
using Message = google::protobuf::Message;
using MessagePtr = std::shared_ptr<Message>;

// A copy of a map keyed by id: a fresh table of its entries for scripts,
// read back from a table of integer keys.
template <class V>
struct AccountLuaIdMap {
  // Wrapping the map gives it a type of its own, so the Marshal specialisation below applies to
  // these id maps and does not decide how a plain std::map crosses to scripts.
  std::map<int32_t, V> map;
};

// Only the const goes; the result shares ownership with `message` and nothing is copied. A view
// therefore keeps the record alive, and a change made through it would reach the native record.
MessagePtr AccountLuaView(const std::shared_ptr<const Message>& message) {
  return std::const_pointer_cast<Message>(message);
}

// The gamepb.AnnounceInfo of a view; null for nil or another class.
const gamepb::AnnounceInfo* AccountLuaAnnounce(const MessagePtr& message) {
  // dynamic_cast turns a null pointer into null, so nil needs no test of its own. The result is
  // borrowed from `message` and must not outlive it.
  return dynamic_cast<const gamepb::AnnounceInfo*>(message.get());
}

}  // namespace

// The unnamed namespace is closed before this specialisation and reopened after it, because a
// specialisation of Platform::Lua::Marshal has to stand in a scope that encloses Platform::Lua. It
// must also come before the binders that use id maps, or they would instantiate the primary
// template.
template <class V>
struct Platform::Lua::Marshal<AccountLuaIdMap<V>> {
  static void Push(lua_State* L, const AccountLuaIdMap<V>& value) {
    // The entries are sized as hash slots and not as array slots, since ids need not run from 1.
    // The size is only a hint that saves rehashing; for three servers it is (0, 3).
    lua_createtable(L, 0, static_cast<int>(value.map.size()));
    for (const auto& [id, entry] : value.map) {
      lua_pushinteger(L, id);
      // Account records are protobuf messages and go out as views through LuaPbView; other entry
      // types use their own marshal. The choice is made at compile time, so the branch not taken
      // need not compile for V.
      if constexpr (std::is_same_v<V, std::shared_ptr<dirpb::AccountInfo>>) {
        LuaPbView::Push(L, entry);
      } else {
        Platform::Lua::Push(L, entry);
      }
      // The stack holds the table at -3, the id at -2 and the entry at -1. The call pops the last
      // two, so the table is on top again for the next round and for the caller.
      lua_rawset(L, -3);
    }
  }
  static AccountLuaIdMap<V> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_type(L, idx) != LUA_TTABLE) ThrowBadValue(ctx, ExpectedText(L, idx, "table"));
    // A relative index would go wrong once the loop pushes its key: with idx -1, the nil pushed
    // below would be taken for the table.
    idx = lua_absindex(L, idx);
    AccountLuaIdMap<V> out;
    // Names the called function in errors about a single key or value, so that they can be told
    // from errors about the table argument itself.
    const std::string what = "an entry of " + std::string(ctx.function);
    const ArgContext entry{what, ArgContext::kValue, {}};
    // A nil key makes lua_next start with the first entry. When no entry is left, lua_next pops
    // the key and pushes nothing, so the stack ends as it began; an empty table gives an empty
    // map.
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      const auto id = Platform::Lua::Read<int32_t>(L, -2, entry);
      // Two keys that read as the same id do not fail: the one visited later wins, and Lua leaves
      // the order of the visit open.
      out.map.insert_or_assign(id, Platform::Lua::Read<V>(L, -1, entry));
      // Pops the value but leaves the key, which lua_next needs to find the following entry.
      lua_pop(L, 1);
    }
    return out;
  }
  // Looks at the Lua type alone. Keys and values are examined in Read, so a table with unsuitable
  // entries still matches here.
  static int Match(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE ? 1 : 0; }
};

namespace {

ClassBinder<ServerLineUpToken> AccountLuaLineUpTokenBinder() {
  ClassBinder<ServerLineUpToken> b("ServerLineUpToken");
  b.Constructor<>()
      .Field("serverId", &ServerLineUpToken::serverId)
      .Field("lineUpToken", &ServerLineUpToken::lineUpToken);
  return b;
}

// No constructor is bound, unlike for ServerLineUpToken and ServerAddress: notices reach scripts
// from the native side, through GameAccount.AllGameNotices for one.
ClassBinder<GameNoticeData> AccountLuaNoticeBinder() {
  using N = GameNoticeData;
  ClassBinder<N> b("GameNoticeData");
  b.Field("id", &N::id)
      .Field("pubTime", &N::pubTime)
      .Field("createTime", &N::createTime)
      .Field("isRead", &N::isRead)
      .Field("sort", &N::sort)
      .Field("text", &N::text)
      .Field("title", &N::title)
      .Field("img", &N::img)
      .Field("sender", &N::sender);
  return b;
}

ClassBinder<DataCenter::ServerAddress> AccountLuaServerAddressBinder() {
  using A = DataCenter::ServerAddress;
  ClassBinder<A> b("ServerAddress");
  b.Constructor<>().Field("ip", &A::ip).Field("port", &A::port);
  return b;
}

ClassBinder<DataCenter::ClientServerInfo> AccountLuaServerInfoBinder() {
  using I = DataCenter::ClientServerInfo;
  ClassBinder<I> b("ClientServerInfo");
  b.Field("sid", &I::sid).Field("classID", &I::classID).Field("serverName", &I::serverName).Field("serverUrl", &I::serverUrl);
  return b;
}

ClassBinder<DataCenter::ClientServerAddress> AccountLuaClientAddressBinder() {
  using A = DataCenter::ClientServerAddress;
  ClassBinder<A> b("ClientServerAddress");
  b.Field("imAddress", &A::imAddress)
      .Field("gameAddress", &A::gameAddress)
      .Field("battleReportAddress", &A::battleReportAddress)
      .Method("GetBattleReportUrl", &A::GetBattleReportUrl)
      .Method("ToString", &A::ToString);
  return b;
}

// GameAccount's state is static, so everything is bound as a static member and scripts need no
// instance. The strings in braces name the arguments in order and have to follow the native
// parameter list when it changes.
ClassBinder<GameAccount> AccountLuaGameAccountBinder() {
  using G = GameAccount;
  ClassBinder<G> b("GameAccount");
  // StaticField binds the variable itself, while the StaticProperty entries have a getter and no
  // setter. The getters for maps and notice lists return by value, so editing the table a script
  // received does not alter the native container. ReqConnectServer and RequestCreateNewPlayer are
  // bound twice under one name; the casts pick the overload.
  b.StaticField("IsNewPlayer", &G::IsNewPlayer)
      .StaticField("accountStr", &G::accountStr)
      .StaticField("accountToken", &G::accountToken)
      .StaticField("accountTokenOutTime", &G::accountTokenOutTime)
      .StaticField("EnterGameServerIsFull", &G::EnterGameServerIsFull)
      .StaticProperty("allAccountUsers", [] { return AccountLuaIdMap<std::shared_ptr<dirpb::AccountInfo>>{G::allAccountUsers}; })
      .StaticProperty("allCreateNewPlayerLineUpTokens",
                      [] { return AccountLuaIdMap<ServerLineUpToken>{G::allCreateNewPlayerLineUpTokens}; })
      .StaticProperty("allEnterGameLineUpTokens",
                      [] { return AccountLuaIdMap<ServerLineUpToken>{G::allEnterGameLineUpTokens}; })
      .StaticField("AccountID", &G::AccountID)
      .StaticField("serverAddress", &G::serverAddress)
      .StaticField("gameToken", &G::gameToken)
      .StaticField("SessionID", &G::SessionID)
      .StaticField("ServerID", &G::ServerID)
      .StaticField("PlayerID", &G::PlayerID)
      .StaticField("ServerSID", &G::ServerSID)
      .StaticProperty("AllGameNotices", [] { return G::AllGameNotices; })
      .StaticField("GameNoticeCommonTitle", &G::GameNoticeCommonTitle)
      .StaticProperty("UnReadGameNoticeIds", [] { return G::UnReadGameNoticeIds; })
      .StaticProperty("ChannelType", [] { return G::ChannelType(); })
      .StaticProperty("HadUnRead", [] { return G::HadUnRead(); })
      .Static("ReqLogin", &G::ReqLogin, {"channelType", "accountNameStr", "token", "callback", "errorCallback"})
      .Static("ClearAccount", &G::ClearAccount)
      .Static("GetUserNameInServer", &G::GetUserNameInServer, {"sid"})
      .Static("GetPlayerIdInServer", &G::GetPlayerIdInServer, {"sid"})
      .Static("GetAccountIdInServer", &G::GetAccountIdInServer, {"sid"})
      .Static("GetUserInfoInServer", [](int32_t sid) { return AccountLuaView(G::GetUserInfoInServer(sid)); }, {"sid"})
      .Static("GetUserInServer", [](int32_t sid) { return AccountLuaView(G::GetUserInServer(sid)); }, {"sid"})
      .Static("GetAccountInServer", [](int32_t sid) { return AccountLuaView(G::GetAccountInServer(sid)); }, {"sid"})
      .Static("GetUserInfoByUserId", [](int64_t userId) { return AccountLuaView(G::GetUserInfoByUserId(userId)); },
              {"userId"})
      .Static("SetServerExistActor", &G::SetServerExistActor, {"sid"})
      .Static("ReqCreatePlayerLineUpToken", &G::ReqCreatePlayerLineUpToken,
              {"channelType", "account", "token", "sid", "callback", "errorCallback"})
      .Static("ReqEnterGameLineUpToken", &G::ReqEnterGameLineUpToken,
              {"channelType", "account", "token", "sid", "callback", "errorCallback"})
      .Static("RequestLineUpStatus", &G::RequestLineUpStatus,
              {"channelType", "account", "tokenid", "lineUpType", "sid", "callback"})
      .Static("RequestLeaveLineUp", &G::RequestLeaveLineUp, {"channelType", "account", "tokenid", "lineUpType", "sid"})
      .Static("ReqCreateNewPlayerGameToken", &G::ReqCreateNewPlayerGameToken,
              {"channelType", "account", "lineUpToken", "callback", "callbackError", "netError"})
      .Static("ReqLoginTokenByAccount", &G::ReqLoginTokenByAccount,
              {"channelType", "account", "lineUpToken", "callback", "callbackError", "netError"})
      .Static("RequestGameNoticeASync", &G::RequestGameNoticeASync,
              {"channelType", "platformUid", "callback", "errorCallback"})
      .Static("ReqGameNotices", &G::ReqGameNotices, {"channelType", "platformUid", "callback", "errorCallback"})
      .Static("AddGameNotices",
              [](const std::vector<MessagePtr>& announceInfos) {
                // The pointers are borrowed from `announceInfos` and hold only for this call. An
                // entry that is nil or of another class stays in its place as a null pointer, so
                // the list keeps its length and order: three views with a foreign one in the
                // middle give pointer, null, pointer.
                std::vector<const gamepb::AnnounceInfo*> infos;
                for (const MessagePtr& info : announceInfos) infos.push_back(AccountLuaAnnounce(info));
                G::AddGameNotices(infos);
              },
              {"announceInfos"})
      .Static("AddGameNotice", [](const MessagePtr& announceInfo) { G::AddGameNotice(AccountLuaAnnounce(announceInfo)); },
              {"announceInfo"})
      .Static("ReadGameNotice", &G::ReadGameNotice, {"uid"})
      .Static("RemoveGameNotice", &G::RemoveGameNotice, {"uid"})
      .Static("SetGameIP", &G::SetGameIP, {"ID", "callback"})
      .Static("ReqConnectServer", static_cast<void (*)(int32_t, G::ConnectCallback)>(&G::ReqConnectServer),
              {"serverID", "callback"})
      .Static("ReqConnectServer", static_cast<void (*)(G::ConnectCallback)>(&G::ReqConnectServer), {"callback"})
      .Static("EnterGameReqConnentServer", &G::EnterGameReqConnentServer, {"serverID", "callback"})
      .Static("OnEnterGameReqConnentServer", &G::OnEnterGameReqConnentServer,
              {"serverId", "successCallback", "failCallback"})
      .Static("RequestCreateNewPlayer", static_cast<void (*)(G::Action, G::Action, G::Action)>(&G::RequestCreateNewPlayer),
              {"successCallback", "failCallback", "netCallback"})
      .Static("RequestCreateNewPlayer",
              static_cast<void (*)(int32_t, G::Action, G::Action)>(&G::RequestCreateNewPlayer),
              {"channelType", "callback", "errorCallback"})
      .Static("RequestEnterGame", &G::RequestEnterGame, {"callback"})
      .Static("ReLoginGameServer", &G::ReLoginGameServer, {"callback"})
      .Static("AddListener", &G::AddListener, {"handler"})
      .Static("RemoveListener", &G::RemoveListener);
  return b;
}

// Binds the directory object and its queries. The three Parse methods go through lambdas that take
// the text as std::string, and the status and default server lookups drop the const from the
// record they return, because the bound types are pointers to non-const.
ClassBinder<DataCenter::ServerData> AccountLuaServerDataBinder() {
  using S = DataCenter::ServerData;
  ClassBinder<S> b("ServerData");
  // Instance is a getter that asks for the shared object when it runs, so no pointer to the
  // directory is stored in the binding. For allGroupServers the getter copies the map and the
  // setter replaces it as a whole: a script that edits the table it read must assign it back for
  // the change to count.
  b.StaticProperty("Instance", [] { return S::SharedInstance(); })
      .Static("Destroy", &S::Destroy)
      .Method("RequestServerDirList", &S::RequestServerDirList, {"callback"})
      .Method("RequestAllServerList", &S::RequestAllServerList, {"callback"})
      .Method("GetGameServerAddress", &S::GetGameServerAddress, {"url", "sid", "callback"})
      .Method("RequestGameServerAddress", &S::RequestGameServerAddress, {"url", "sid", "callback"})
      .Method("ReqServerListState", &S::ReqServerListState, {"callback", "errorCallback"})
      .Method("RequestServerAllService", &S::RequestServerAllService, {"callback"})
      .Method("ParseServerDirListStr", [](S& s, const std::string& text) { return s.ParseServerDirListStr(text); },
              {"text"})
      .Method("ParseServerListStr", [](S& s, const std::string& text) { return s.ParseServerListStr(text); }, {"text"})
      .Method("ParseServerAddress", [](const S& s, const std::string& text) { return s.ParseServerAddress(text); },
              {"text"})
      .Method("SetAllServerStatus",
              [](S& s, const MessagePtr& rep) {
                // Nil and a message of another type both give null here and end in the exception,
                // because SetAllServerStatus takes a reference and has no way to receive "no
                // list".
                const auto* list = dynamic_cast<const dirpb::ServerListRep*>(rep.get());
                if (list == nullptr) throw CommonLang::ArgumentException("rep is not a dirpb.ServerListRep");
                s.SetAllServerStatus(*list);
              },
              {"rep"})
      .Method("GetServerStatus", [](const S& s, int32_t sid) { return AccountLuaView(s.GetServerStatus(sid)); }, {"sid"})
      .Method("ServerIsOpen", &S::ServerIsOpen, {"sid"})
      .Method("ServerIsFull", &S::ServerIsFull, {"sid"})
      .Method("GetDefaultServerInfo",
              [](const S& s, int32_t sid) { return std::const_pointer_cast<DataCenter::ClientServerInfo>(s.GetDefaultServerInfo(sid)); },
              {"sid"})
      .Method("GetServerName", &S::GetServerName, {"sid"})
      .Method("GetClassName", &S::GetClassName, {"classId"})
      .Method("AllClassId", &S::AllClassId)
      .Method("GetGroupServers",
              [](S& s, int32_t classId) -> std::optional<std::vector<int32_t>> {
                // The native call returns a pointer into the directory's own data, so the list is
                // copied before it leaves. An unknown class and an empty one stay apart: a null
                // pointer becomes nullopt, while a class with no servers becomes an empty list.
                const std::vector<int32_t>* servers = s.GetGroupServers(classId);
                if (servers == nullptr) return std::nullopt;
                return *servers;
              },
              {"classId"})
      .Method("GetServerListURL", &S::GetServerListURL, {"sid"})
      .Method("GetClientServerAddressByServerId", &S::GetClientServerAddressByServerId, {"serverId"})
      .Method("GetGameServerLoginUrl", &S::GetGameServerLoginUrl)
      .Method("GetUserNameInServer", &S::GetUserNameInServer, {"sid"})
      .Property("LoginAddressConnected", &S::LoginAddressConnected)
      .Property("LoginAddress", [](const S& s) { return s.LoginAddress(); })
      .Property(
          "allGroupServers", [](const S& s) { return AccountLuaIdMap<std::vector<int32_t>>{s.allGroupServers}; },
          [](S& s, AccountLuaIdMap<std::vector<int32_t>> groups) { s.allGroupServers = std::move(groups.map); })
      .Field("allLoginAddress", &S::allLoginAddress)
      .Field("allLoginGameServerAddress", &S::allLoginGameServerAddress);
  return b;
}

}  // namespace

// The registry gets the address of each binder function, not a finished binder. The full names are
// what the registry knows the types by, and they are separate from the short names given to the
// ClassBinder constructors, so renaming a type concerns both places.
void RegisterAccountLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.DataCenter.ServerLineUpToken", &AccountLuaLineUpTokenBinder);
  registry.AddBinder("Game.DataCenter.GameNoticeData", &AccountLuaNoticeBinder);
  registry.AddBinder("Game.DataCenter.ServerAddress", &AccountLuaServerAddressBinder);
  registry.AddBinder("Game.DataCenter.ClientServerInfo", &AccountLuaServerInfoBinder);
  registry.AddBinder("Game.DataCenter.ClientServerAddress", &AccountLuaClientAddressBinder);
  registry.AddBinder("Game.DataCenter.GameAccount", &AccountLuaGameAccountBinder);
  registry.AddBinder("Game.DataCenter.ServerData", &AccountLuaServerDataBinder);
}
