/*
 * Registers the network types that scripts can reach. RegisterNetLuaTypes gives the registry one
 * entry for each protocol namespace, listed enum and bound class; the binder functions above it
 * describe the members of one class each. Protobuf messages, lists and enums go to Lua through
 * LuaPbView, so the code here just picks the type or field. Delegates that scripts store in the
 * Network slots are dropped when the script state is replaced.
 */
#include "net/net_lua_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/lua_env_manager.h"
#include "game_utils/hook_slot_lua.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "net/engine_network.h"
#include "net/error_code_logs.h"
#include "net/lua_pb_view.h"
#include "net/platform_type_tools.h"
#include "net/proto_helper.h"
#include "net/server_main_lua_types.h"
#include "net/server_msg.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using Message = google::protobuf::Message;

// A list field of a holder message, as scripts get standalone lists.
struct NetLuaMessageList {
  // Owns the message that the list is a field of; the list has no storage of its own, so the two
  // travel together.
  std::shared_ptr<Message> holder;
  const google::protobuf::FieldDescriptor* field = nullptr;
};

}  // namespace

// This specialization has to stand before the first binder that returns a NetLuaMessageList, and
// outside the unnamed namespace, which is why that namespace is closed and opened again around it.
template <>
struct Platform::Lua::Marshal<NetLuaMessageList> {
  static void Push(lua_State* L, const NetLuaMessageList& list) { LuaPbView::PushList(L, list.holder, list.field); }
};

namespace {

// The enums scripts reach by their path in the client's list of types.
constexpr const char* kNetListedEnums[] = {
    "gamepb.ErrorCode",  "gamepb.VentureType",  "gamepb.QuestStatus",    "gamepb.QuestType",
    "dirpb.ErrorCode",   "dirpb.PlatformType",  "dirpb.ServerStatus",    "dirpb.AccountBanStatus",
    "loginpb.ErrorCode",
};

const google::protobuf::Descriptor* NetLuaTypeByName(const std::string& fullName) {
  const google::protobuf::Descriptor* type = LuaPbView::FindType(fullName);
  // Throwing here keeps a mistyped name from reaching ToServerMsg as a null type, which the form
  // without a name passes for a null message.
  if (type == nullptr) throw CommonLang::ArgumentException("no message type '" + fullName + "'");
  return type;
}

ClassBinder<ErrorCodeLogs> NetLuaErrorCodeLogsBinder() {
  using E = ErrorCodeLogs;
  ClassBinder<E> b("ErrorCodeLogs");
  b.Static("Instance", [] { return E::Instance(); })
      .Method("ShowText", &E::ShowText, {"errorCode"})
      .Method("ShowErrorCodeTips", &E::ShowErrorCodeTips, {"code"})
      .Method("ShowErrorCode", &E::ShowErrorCode, {"code"})
      .Method("ShowIMErrorCodeTips", &E::ShowIMErrorCodeTips, {"code"})
      .Method("ShowLoginErrorCode", &E::ShowLoginErrorCode, {"code"})
      .Method("ShowDirErrorCode", &E::ShowDirErrorCode, {"code"});
  return b;
}

ClassBinder<ServerMsg> NetLuaServerMsgBinder() {
  ClassBinder<ServerMsg> b("ServerMsg");
  b.Property("Proto", [](const ServerMsg& m) { return m.Proto; })
      .Property("ProtoType",
                [](const ServerMsg& m) -> std::optional<std::string> {
                  // A message without a type gives an empty optional; full_name() must not be
                  // called through a null pointer.
                  if (m.ProtoType == nullptr) return std::nullopt;
                  return m.ProtoType->full_name();
                })
      .Field("MS", &ServerMsg::MS)
      .Property("InvokeMS", &ServerMsg::InvokeMS)
      .Method("Parse", [](const ServerMsg& m, const std::string& fullName) { return m.Parse(fullName); },
              {"fullName"});
  return b;
}

ClassBinder<ProtoHelper> NetLuaProtoHelperBinder() {
  ClassBinder<ProtoHelper> b("ProtoHelper");
  b.Static("ToServerMsg",
           [](std::shared_ptr<Message> proto) {
             // Read before the call below: argument order is unspecified, so GetDescriptor inside
             // it could meet a pointer already moved from.
             const google::protobuf::Descriptor* type = proto != nullptr ? proto->GetDescriptor() : nullptr;
             return ProtoHelper::ToServerMsg(std::move(proto), type);
           },
           {"proto"})
      .Static("ToServerMsg",
              [](std::shared_ptr<Message> proto, const std::string& protoType) {
                return ProtoHelper::ToServerMsg(std::move(proto), NetLuaTypeByName(protoType));
              },
              {"proto", "protoType"})
      .Static("CreatePbHomeRewards", [] {
        // Scripts fill the list inside a holder that has one of this kind.
        auto holder = std::make_shared<gamepb::HomeEventReward>();
        // Each call makes a new holder, so lists given to scripts do not share elements. The field
        // is looked up by name at run time: if "rewards" were renamed in the protocol, this would
        // still compile and hand over a null field.
        return NetLuaMessageList{holder, gamepb::HomeEventReward::descriptor()->FindFieldByName("rewards")};
      });
  return b;
}

ClassBinder<PlatformTypeTools> NetLuaPlatformTypeToolsBinder() {
  ClassBinder<PlatformTypeTools> b("PlatformTypeTools");
  b.Static("ToGamePbType", [](int32_t type) { return PlatformTypeTools::ToGamePbType(type); }, {"type"})
      .Static("ToLoginPbType", [](int32_t type) { return PlatformTypeTools::ToLoginPbType(type); }, {"type"});
  return b;
}

ClassBinder<::Engine::Network> NetLuaNetworkBinder() {
  using N = ::Engine::Network;
  ClassBinder<N> b("Network");
  GameUtils::HookSlotProperty(b, "OnConnected", N::OnConnected);
  GameUtils::HookSlotProperty(b, "OnDisconnected", N::OnDisconnected);
  GameUtils::HookSlotProperty(b, "OnConnectFailed", N::OnConnectFailed);
  return b;
}

// The connection notices' delegates of a replaced script state go with it.
void NetLuaForgetScriptHooks() {
  using N = ::Engine::Network;
  // Only a slot whose function comes from a script is emptied; for a native handler ScriptOf gives
  // null and the handler stays. A script delegate left here would call into a state that has been
  // replaced.
  for (GameUtils::HookSlot<std::function<void()>>* slot : {&N::OnConnected, &N::OnDisconnected, &N::OnConnectFailed})
    if (Platform::Lua::Delegate<void()>::ScriptOf(slot->Get()) != nullptr) *slot = nullptr;
}

}  // namespace

void RegisterNetLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static initializer runs once, however often this function is called, so the clean-up is
  // not added again for each registry.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&NetLuaForgetScriptHooks);
  for (std::string_view ns : LuaPbView::kNamespaces) {
    registry.Add(std::string(ns), [ns](Platform::Lua::LuaTypeTarget& target) {
      // The captured view copies no characters, so the text in kNamespaces has to outlive the
      // registry's entries.
      target.Put(ns, [ns](lua_State* L) { LuaPbView::PushNamespace(L, ns); });
    });
  }
  for (const char* fullName : kNetListedEnums) {
    const std::string name(fullName);
    // For "gamepb.ErrorCode" the dot is at 6, giving the namespace "gamepb" and the member
    // "ErrorCode". Every listed name needs a dot: without one, npos + 1 wraps to 0 and both parts
    // would be the whole name.
    const size_t dot = name.find('.');
    // Both parts are captured as strings of their own, since `name` ends with this loop pass while
    // the lambda is kept.
    registry.Add(name, [ns = name.substr(0, dot), member = name.substr(dot + 1)](Platform::Lua::LuaTypeTarget& target) {
      target.Put(member, [ns, member](lua_State* L) { LuaPbView::PushNamed(L, ns, member); });
    });
  }
  registry.AddBinder("ErrorCodeLogs", &NetLuaErrorCodeLogsBinder);
  registry.AddBinder("ServerMsg", &NetLuaServerMsgBinder);
  registry.AddBinder("ProtoHelper", &NetLuaProtoHelperBinder);
  registry.AddBinder("PlatformTypeTools", &NetLuaPlatformTypeToolsBinder);
  RegisterServerMainLuaTypes(registry);
  // Adds one property to the ConfigToolsHooks type rather than binding the class here.
  registry.AddExtension<ConfigToolsHooks>([](ClassBinder<ConfigToolsHooks>& b) {
    GameUtils::HookSlotProperty(b, "GetErrorCodeLanguage", ConfigToolsHooks::GetErrorCodeLanguage);
  });
  registry.AddHook<ConfigToolsHooks::DelegateGetErrorCodeLanguage>(
      "Game.DataCenter.ConfigTools::DelegateGetErrorCodeLanguage");
  registry.AddBinder("Engine.Network", &NetLuaNetworkBinder);
  registry.AddHook<::Engine::Network::OnConnectedDelegate>("Engine.Network::OnConnectedDelegate");
  registry.AddHook<::Engine::Network::OnDisconnectedDelegate>("Engine.Network::OnDisconnectedDelegate");
  registry.AddHook<::Engine::Network::OnConnectFailedDelegate>("Engine.Network::OnConnectFailedDelegate");
}
