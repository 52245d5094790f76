/*
 * Publishes ServerMain, its HTTP post, the catch entries, NetHelper and NetError to Lua.
 * RegisterServerMainLuaTypes gives the registry one function per class, which builds the binder
 * listing the names a script may use. Script handlers cross through two Marshal specialisations
 * that pair the callable with the Lua function's address, because callables made from one function
 * cannot be compared and addresses can. So a script can release a reply handler or an error
 * callback by passing the same function again. The two NetHelper hooks are static, so a clear
 * function drops them when the script state is replaced.
 */
#include "net/server_main_lua_types.h"

#include "frame/lua_env_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <google/protobuf/descriptor.h>

#include "net/lua_pb_view.h"
#include "net/message_bridge.h"
#include "net/net_error.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/server_main_http.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

// A script handler crosses as its function; the function's address in its
// state is the identity that release by function compares.
template <>
struct Platform::Lua::Marshal<MessageBridge::RepCallback> {
  using Fn = MessageBridge::RepCallback::Fn;
  static void Push(lua_State* L, const MessageBridge::RepCallback& callback) {
    if (!callback) {
      lua_pushnil(L);
      return;
    }
    MarshalOf<Fn>::Push(L, [callback](const MessageBridge::MessagePtr& m) { return callback(m); });
  }
  // Nil or a missing argument gives an empty callback, so a script may leave the handler out; any
  // other non-function goes to ThrowBadValue. The delegate and the address come from the same
  // stack slot, so they describe the same function.
  static MessageBridge::RepCallback Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (lua_type(L, idx) != LUA_TFUNCTION) ThrowBadValue(ctx, ExpectedText(L, idx, "function"));
    // The bridge has its own rule for a failing handler: logged and dropped.
    return MessageBridge::RepCallback(
        Delegate<bool(const MessageBridge::MessagePtr&)>::FromStack(L, idx, "'ServerMain' reply handler",
                                                                    Platform::Lua::ScriptErrors::Propagate),
        lua_topointer(L, idx));
  }
  // A function scores 2, nil 1 and anything else 0, so a function is the closer fit. A missing
  // argument scores 0, since lua_isnil is false for it.
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return lua_type(L, idx) == LUA_TFUNCTION ? 2 : 0;
  }
};

namespace {

using Platform::Lua::ClassBinder;
using ServerMainLuaRep = MessageBridge::RepCallback;
using ServerMainLuaPackage = MessageBridge::MsgPackage;

// NetError's callbacks from scripts, known by their function.
struct ServerMainLuaErrorCallback {
  NetError::Callback fn;
  // Address of the Lua function, and the only part UnRegist uses. Regist and UnRegist must both
  // take it from lua_topointer, or the two could not match.
  const void* identity = nullptr;
};

}  // namespace

template <>
struct Platform::Lua::Marshal<ServerMainLuaErrorCallback> {
  static void Push(lua_State* L, const ServerMainLuaErrorCallback& c) {
    MarshalOf<NetError::Callback>::Push(L, c.fn);
  }
  // Unlike a reply handler, nil is refused here: there would be nothing to register or remove, and
  // lua_topointer gives null for nil.
  static ServerMainLuaErrorCallback Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_type(L, idx) != LUA_TFUNCTION) ThrowBadValue(ctx, ExpectedText(L, idx, "function"));
    return {Delegate<void(NetError::ErrorCode)>::FromStack(L, idx), lua_topointer(L, idx)};
  }
  static int Match(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TFUNCTION ? 2 : 0; }
};

namespace {

// ClientBlock and startKick are read through load(), so a script gets the value of that moment; no
// setter is given for them. ReleaseByLua is listed twice under one name: one form takes the entry
// CatchByLua returned, the other a type name and the function.
ClassBinder<ServerMain> ServerMainLuaBinder() {
  using S = ServerMain;
  ClassBinder<S> b("ServerMain");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("PingId", S::PingId)
      .Constant("PongId", S::PongId)
      .StaticProperty("instance", [] { return S::Instance(); })
      .StaticProperty("ClientBlock", [] { return S::ClientBlock.load(); })
      .StaticProperty("startKick", [] { return S::startKick.load(); })
      .StaticProperty("Connecting", [] { return S::Connecting(); })
      .Field("hideS2CMsgLog", &S::hideS2CMsgLog)
      .Field("pullList", &S::pullList)
      .Property("IsConnected", [](const S& s) { return s.IsConnected(); })
      .Property("ip", [](const S& s) { return s.Ip(); })
      .Property("port", [](const S& s) { return s.Port(); })
      .Method("IsSameConnect", &S::IsSameConnect, {"ip", "port"})
      .Method("CloseConnect", &S::CloseConnect)
      .Method("ResetAll", &S::ResetAll)
      .Static("CloseNet", &S::CloseNet)
      .Static("SendNetStateChanged", [](NetStateEnum state) { S::SendNetStateChanged(state); },
              {"state"})
      .Static("SendByLua",
              [](std::shared_ptr<google::protobuf::Message> message, const std::string& repType,
                 ServerMainLuaRep callback) {
                S::SendByLua(std::move(message), repType, std::move(callback));
              },
              {"message", "repType", "callback"})
      .Static("CatchByLua",
              [](const std::string& messageType, ServerMainLuaRep callback) {
                return S::CatchByLua(messageType, std::move(callback));
              },
              {"messageType", "callback"})
      .Static("ReleaseByLua",
              [](const std::shared_ptr<ServerMainLuaPackage>& entry) { S::ReleaseByLua(entry); },
              {"entry"})
      .Static("ReleaseByLua",
              [](const std::string& messageType, const ServerMainLuaRep& callback) {
                // `callback` was read afresh from the stack, so its delegate is new and just its
                // address can match the caught one. The script must therefore keep the function
                // object it passed to CatchByLua.
                S::ReleaseByLua(messageType, callback);
              },
              {"messageType", "callback"})
      .Static("SendPing",
              [](std::shared_ptr<google::protobuf::Message> ping) { S::SendPing(std::move(ping)); },
              {"pingReq"})
      .Static("RegistPing", [](ServerMainLuaRep callback) { S::RegistPing(std::move(callback)); },
              {"callback"})
      .Static("BackToLogin", &S::BackToLogin)
      .Static("BackToLoginAndAutoLogin", &S::BackToLoginAndAutoLogin, {"callback"})
      .Static("BackToLoginBySdkLogined", &S::BackToLoginBySdkLogined, {"callback"})
      .Static("KickyBackToLogin", &S::KickyBackToLogin, {"callback"})
      .Static("DoEnterGameError", &S::DoEnterGameError, {"errorCode"})
      .Static("Pause", &S::Pause)
      .Static("Resume", &S::Resume)
      .Static("Quit", &S::Quit);
  return b;
}

// The HTTP channel's script post: one attempt, any reply class.
ClassBinder<ServerMain::Http> ServerMainLuaHttpBinder() {
  using H = ServerMain::Http;
  ClassBinder<H> b("Http");
  b.Static("HttpPostRequestAsyncByLua",
           [](const std::string& url, const std::string& nameSpace,
              std::shared_ptr<google::protobuf::Message> body,
              std::function<void(const MessageBridge::MessagePtr&)> callback,
              std::function<void()> errorCallback) {
             // The script's function is an action: what it returns is not read.
             ServerMainLuaRep onReply;
             // An empty `callback` has to leave onReply empty too. Wrapped in the lambda it would
             // look like a real handler and throw std::bad_function_call on the first reply.
             if (callback) {
               // The handler type returns a bool and the script's action returns nothing, so the
               // lambda supplies a fixed true. No function address is passed, unlike in Read,
               // because release by function is not offered for a post.
               onReply = ServerMainLuaRep(
                   [fn = std::move(callback)](const MessageBridge::MessagePtr& m) {
                     fn(m);
                     return true;
                   });
             }
             H::HttpPostRequestAsyncByLua(url, nameSpace, body, std::move(onReply),
                                          std::move(errorCallback));
           },
           {"url", "nameSpace", "body", "callback", "errorCallback"});
  return b;
}

ClassBinder<ServerMainLuaPackage> ServerMainLuaPackageBinder() {
  ClassBinder<ServerMainLuaPackage> b("MsgPackage");
  b.Property("IsCatch", [](const ServerMainLuaPackage& p) {
     return p.IsCatch;
   }).Property("type", [](const ServerMainLuaPackage& p) -> std::optional<std::string> {
    // A package may have no type, and then there is no descriptor to ask for a name; the empty
    // optional says so.
    if (p.type == nullptr) return std::nullopt;
    return p.type->full_name();
  });
  return b;
}

// Functions that need the object call H::Instance() when the script calls them, so a script holds
// no object. The two handlers are single static members, so assigning one replaces the earlier
// hook instead of adding to it.
ClassBinder<NetHelper> ServerMainLuaNetHelperBinder() {
  using H = NetHelper;
  ClassBinder<H> b("NetHelper");
  // One object: its members are the class's.
  b.Enum<H::NetState>("NetState", {{"Block", H::NetState::Block},
                                   {"Success", H::NetState::Success},
                                   {"ReConnect", H::NetState::ReConnect}})
      .StaticProperty("netState", [] { return H::Instance().netState.load(); })
      .StaticProperty("isToLoginView", [] { return H::Instance().isToLoginView.load(); })
      .StaticProperty(
          "ToReConnectHandler", [] { return H::ToReConnectHandler; },
          [](H::HandlerToReConnect hook) { H::ToReConnectHandler = std::move(hook); })
      .StaticProperty(
          "ToBackLoginHandler", [] { return H::ToBackLoginHandler; },
          [](H::HandlerToBackLogin hook) { H::ToBackLoginHandler = std::move(hook); })
      .Static("ToBlock", [] { H::Instance().ToBlock(); })
      .Static("ToSuccess", [] { H::Instance().ToSuccess(); })
      .Static("BackToLogin", [] { H::Instance().BackToLogin(); })
      .Static("BackToLoginAndAutoLogin",
              [](std::function<void()> callback) {
                H::Instance().BackToLoginAndAutoLogin(std::move(callback));
              },
              {"callback"})
      .Static("DoEnterGameError", [](int32_t code) { H::Instance().DoEnterGameError(code); },
              {"errorCode"})
      .Static("ShowConnentErrorFloat", [](int32_t value) { H::ShowConnentErrorFloat(value); },
              {"value"});
  return b;
}

// Regist passes the callback with its address, UnRegist just the address: the delegate built for
// that second call is thrown away. ShowError takes a text or a code, and the explicit string_view
// picks the text overload.
ClassBinder<NetError> ServerMainLuaNetErrorBinder() {
  using E = NetError;
  ClassBinder<E> b("NetError");
  // One object: its members are the class's.
  b.Enum<E::ErrorCode>("ErrorCode", {{"None", E::ErrorCode::None},
                                     {"ConnectError", E::ErrorCode::ConnectError},
                                     {"DifferentVersion", E::ErrorCode::DifferentVersion}})
      .Static(
          "Regist",
          [](ServerMainLuaErrorCallback c) { E::Instance().Regist(std::move(c.fn), c.identity); },
          {"callback"})
      .Static("UnRegist",
              [](const ServerMainLuaErrorCallback& c) { E::Instance().UnRegist(c.identity); },
              {"callback"})
      .Static("ShowError",
              [](const std::string& text) { E::Instance().ShowError(std::string_view(text)); },
              {"text"})
      .Static("ShowError", [](E::ErrorCode code) { E::Instance().ShowError(code); }, {"code"});
  return b;
}

}  // namespace

namespace {

// The class-wide hooks a replaced script state installed go with it.
void ServerMainLuaForgetScriptHooks() {
  Platform::Lua::ForgetScriptHook(NetHelper::ToReConnectHandler);
  Platform::Lua::ForgetScriptHook(NetHelper::ToBackLoginHandler);
}
}  // namespace

void RegisterServerMainLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static local is initialised on the first call only, so registering into a second registry
  // does not add the clear function twice. The token is kept but not read.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&ServerMainLuaForgetScriptHooks);
  registry.AddBinder("ServerMain", &ServerMainLuaBinder);
  registry.AddBinder("ServerMain::Http", &ServerMainLuaHttpBinder);
  registry.AddBinder("MessageBridge::MsgPackage", &ServerMainLuaPackageBinder);
  registry.AddBinder("NetHelper", &ServerMainLuaNetHelperBinder);
  registry.AddBinder("NetError", &ServerMainLuaNetErrorBinder);
  // A hook is a function type with no members to list, so it is registered by its type and a name
  // instead of through a binder.
  registry.AddHook<MessageBridge::RepCallback::Fn>("ServerMain::RepCallback");
  registry.AddHook<NetHelper::HandlerToReConnect>("NetHelper::HandlerToReConnect");
  registry.AddHook<NetHelper::HandlerToBackLogin>("NetHelper::HandlerToBackLogin");
}
