/*
 * Registers the chat list rows as engine components and describes the message row to Lua. The two
 * Register functions are separate entry points: one fills the component registry, the other hands
 * the Lua registry a binder function that builds the description of Item_ChatMsg when called.
 * Scripts get the row's parts through getters without setters, two fields and three refresh or
 * event methods. They can also set HandlerViewMessage, which is static and so shared by all
 * message rows; a clear callback added with the Lua types drops it when the script environment is
 * replaced.
 */
#include "chat/ui/chat_items_registration.h"

#include <cstdint>
#include <utility>

#include "chat/ui/item_chat_channel.h"
#include "chat/ui/item_chat_channel_icon.h"
#include "chat/ui/item_chat_friend.h"
#include "chat/ui/item_chat_msg.h"
#include "config/lang_text.h"
#include "frame/lua_env_manager.h"
#include "im/core/message.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/ui_event_trigger.h"

namespace {

using Platform::Lua::ClassBinder;
using M = Item_ChatMsg;
using ChatItemsViewSig = void(const M::MessageRef&, M*);

// A script's view hook dies with its state.
void ChatItemsForgetScriptHooks() {
  // A handler with no script delegate behind it, such as one set from C++, gives null here and
  // stays in place when the environment is replaced.
  if (Platform::Lua::Delegate<ChatItemsViewSig>::ScriptOf(M::HandlerViewMessage) != nullptr)
    M::HandlerViewMessage = nullptr;
}

// Turns a pointer to a Handle member into a getter for the binder. The lambda captures the member
// pointer by value, so it outlives this call, and it returns a copy of the handle, so script code
// cannot repoint the row's own part through it.
template <class T>
auto ChatItemsPart(Platform::Engine::Handle<T> M::*part) {
  return [part](const M& m) { return m.*part; };
}

// Builds a new binder on each call and returns it by value. The quoted names are what scripts use,
// so they must stay as they are when a C++ member is renamed.
ClassBinder<M> ChatItemsMsgBinder() {
  ClassBinder<M> b("Item_ChatMsg");
  b.Base(UIBaseClassBinder())
      .StaticProperty(
          "HandlerViewMessage", [] { return M::HandlerViewMessage; },
          [](M::ChatMsgDetailViewHandler handler) { M::HandlerViewMessage = std::move(handler); })
      .Property("HeadIconRect", ChatItemsPart(&M::HeadIconRect))
      .Property("HeadIconImg", ChatItemsPart(&M::HeadIconImg))
      .Property("HeadFrameImg", ChatItemsPart(&M::HeadFrameImg))
      .Property("HeadIconEventTrigger", ChatItemsPart(&M::HeadIconEventTrigger))
      .Property("NameTrans", ChatItemsPart(&M::NameTrans))
      .Property("NameText", ChatItemsPart(&M::NameText))
      .Property("HonourIconImg_1", ChatItemsPart(&M::HonourIconImg_1))
      .Property("HonourIconImg_2", ChatItemsPart(&M::HonourIconImg_2))
      .Property("HonourIconImg_3", ChatItemsPart(&M::HonourIconImg_3))
      .Property("HonourLevelText_1", ChatItemsPart(&M::HonourLevelText_1))
      .Property("HonourLevelText_2", ChatItemsPart(&M::HonourLevelText_2))
      .Property("HonourLevelText_3", ChatItemsPart(&M::HonourLevelText_3))
      .Property("BubbleRect", ChatItemsPart(&M::BubbleRect))
      .Property("BubbleLayoutElement", ChatItemsPart(&M::BubbleLayoutElement))
      .Property("TextMsgBubbleImg", ChatItemsPart(&M::TextMsgBubbleImg))
      .Property("BubbleEventTrigger", ChatItemsPart(&M::BubbleEventTrigger))
      .Property("TextMsgBubbleCatPendantImg", ChatItemsPart(&M::TextMsgBubbleCatPendantImg))
      .Property("Trans_TextMsg", ChatItemsPart(&M::Trans_TextMsg))
      .Property("TextMsgText", ChatItemsPart(&M::TextMsgText))
      .Property("Trans_SystemMsg", ChatItemsPart(&M::Trans_SystemMsg))
      .Property("SystemMsgText", ChatItemsPart(&M::SystemMsgText))
      .Property("Trans_CustomMsg", ChatItemsPart(&M::Trans_CustomMsg))
      .Property("Img_CustomIcon", ChatItemsPart(&M::Img_CustomIcon))
      .Property("RectTrans_CustomIcon", ChatItemsPart(&M::RectTrans_CustomIcon))
      .Property("CustomTitleText", ChatItemsPart(&M::CustomTitleText))
      .Property("CustomMsgText", ChatItemsPart(&M::CustomMsgText))
      .Field("fromGameUserID", &M::fromGameUserID)
      .Field("ClickCallback", &M::ClickCallback)
      .Method("RefreshTextMsg", &M::RefreshTextMsg, {"msgInfo", "msgWidth", "msgHeight"})
      .Method("RefreshSystemMsg", &M::RefreshSystemMsg, {"msgInfo", "itemWidth", "itemHeight"})
      .Method("OnBubblePointerLongEventTrigger", &M::OnBubblePointerLongEventTrigger, {"obj"});
  return b;
}

}  // namespace

void RegisterChatItemsComponents(Platform::Engine::ComponentRegistry& registry) {
  // Item_ChatMsg stands for the whole group: finding it means an earlier call already ran, and a
  // second call leaves before registering anything twice. Registering Item_ChatMsg anywhere else
  // first would therefore skip the other three rows as well.
  if (registry.Of<Item_ChatMsg>() != nullptr) return;
  // The dotted name is the same text RegisterChatItemsLuaTypes gives its binder, so change both
  // together.
  registry.Register<Item_ChatMsg, UIBase>("Item_ChatMsg", "Game.IM.Item_ChatMsg");
  registry.Register<Item_ChatChannel, UIBase>("Item_ChatChannel", "Game.IM.Item_ChatChannel");
  registry.Register<Item_ChatFriend, UIBase>("Item_ChatFriend", "Game.IM.Item_ChatFriend");
  registry.Register<Item_ChatChannelIcon, UIBase>("Item_ChatChannelIcon", "Game.IM.Item_ChatChannelIcon");
}

void RegisterChatItemsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once in the process, so the clear callback is added on
  // the first call only, while the binder and the hook type go into each registry passed in.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ChatItemsForgetScriptHooks);
  registry.AddBinder("Game.IM.Item_ChatMsg", &ChatItemsMsgBinder);
  registry.AddHook<M::ChatMsgDetailViewHandler>("Game.IM.Item_ChatMsg::ChatMsgDetailViewHandler");
}
