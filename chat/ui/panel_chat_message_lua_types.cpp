// What scripts reach of the message panel: the item size hook and the
// hidden label it may measure texts with.

#include <utility>

#include "frame/lua_env_manager.h"
#include "chat//ui/panel_chat_message.h"
#include "config/lang_text.h"
#include "platform/engine/rect_transform.h"
#include "game_utils/c_vector.h"
#include "im/core/message.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// The size hook is a static shared by every panel and can be both read and replaced from scripts.
// The three properties are given a getter only and are read from the particular panel a script
// holds.
Platform::Lua::ClassBinder<Panel_ChatMessage> ChatMessageLuaPanelBinder() {
  using P = Panel_ChatMessage;
  Platform::Lua::ClassBinder<P> b("Panel_ChatMessage");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty(
          "HandlerGetChatMsgItemSizeDelta", [] { return P::HandlerGetChatMsgItemSizeDelta; },
          [](P::GetChatMsgItemSizedeltaHandler hook) { P::HandlerGetChatMsgItemSizeDelta = std::move(hook); })
      .Property("keepValue", [](const P& p) { return p.keepValue; })
      .Property("TempInputText", [](const P& p) { return p.TempInputText(); })
      .Property("RectTrans_TempInputText", [](const P& p) { return p.RectTrans_TempInputText(); });
  return b;
}

}  // namespace

namespace {

// The row-size hook a replaced script state installed goes with it.
void ChatMessageLuaForgetScriptHooks() {
  // The hook is static, so it outlives the panels and would otherwise go on holding a function of
  // the script state that was replaced.
  Platform::Lua::ForgetScriptHook(Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta);
}
}  // namespace

void RegisterChatMessagePanelLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so calling this again adds binders and the hook
  // type but not a second clear callback. The token is kept without being read.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&ChatMessageLuaForgetScriptHooks);
  registry.AddBinder("Game.IM.Panel_ChatMessage", &ChatMessageLuaPanelBinder);
  registry.AddHook<Panel_ChatMessage::GetChatMsgItemSizedeltaHandler>(
      "Game.IM.Panel_ChatMessage::GetChatMsgItemSizedeltaHandler");
}
