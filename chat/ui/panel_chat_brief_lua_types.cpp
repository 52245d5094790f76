// What scripts reach of the brief chat strip: its hook, its text builder
// and the fields of the message the hook is given.

#include <memory>
#include <string>
#include <utility>

#include "base/lang/object.h"
#include "frame/lua_env_manager.h"
#include "chat//ui/panel_chat_brief.h"
#include "im/core/message.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

// The panel's text builder as scripts write into it.
class ChatBriefTextBuilder : public CommonLang::Object {
 public:
  // Takes a shared pointer to the panel's own string, so what a script appends lands directly in
  // the buffer the panel reads, and the text outlives the panel for as long as a script keeps this
  // wrapper.
  explicit ChatBriefTextBuilder(StringBuilder text) : text(std::move(text)) {}
  StringBuilder text;
};

ClassBinder<ChatBriefTextBuilder> BriefLuaBuilderBinder() {
  using B = ChatBriefTextBuilder;
  ClassBinder<B> b("ChatBriefTextBuilder");
  // Length counts bytes, not characters: a UTF-8 "é" adds 2. ToString hands out a copy, so later
  // appends don't change a string the script already took.
  b.Method(
       "Append",
       [](B& self, const std::string& part) { self.text->append(part); },
       {"value"})
      .Method("Clear", [](B& self) { self.text->clear(); })
      .Method("ToString", [](const B& self) { return *self.text; })
      .Property("Length", [](const B& self) { return static_cast<int32_t>(self.text->size()); });
  return b;
}

ClassBinder<Message> BriefLuaMessageBinder() {
  ClassBinder<Message> b("Message");
  // Each field is bound with a getter alone, so these bindings give scripts no way to change the
  // message.
  b.Property("messageId", [](const Message& m) { return m.messageId; })
      .Property("channelId", [](const Message& m) { return m.channelId; })
      .Property("fromUid", [](const Message& m) { return m.fromUid; })
      .Property("content", [](const Message& m) { return m.content; })
      .Property("messageTime", [](const Message& m) { return m.messageTime; })
      .Property("messageType", [](const Message& m) { return m.messageType; });
  return b;
}

ClassBinder<Panel_ChatBrief> BriefLuaPanelBinder() {
  using P = Panel_ChatBrief;
  ClassBinder<P> b("Panel_ChatBrief");
  // Reading StringBuilder makes a new wrapper each time, but all of them share the panel's one
  // string, so Clear through one empties it for the others too. HandlerViewMessageBrief is static:
  // one hook serves every panel, and setting it replaces the previous one.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty(
          "HandlerViewMessageBrief", [] { return P::HandlerViewMessageBrief; },
          [](P::ChatMsgBriefViewHandler hook) { P::HandlerViewMessageBrief = std::move(hook); })
      .Property("StringBuilder",
                [](const P& p) { return std::make_shared<ChatBriefTextBuilder>(p.GetStringBuilder()); })
      .Method("Dispose", [](P& p) { p.Dispose(); });
  return b;
}

}  // namespace

namespace {

// The brief-text hook a replaced script state installed goes with it.
void BriefLuaForgetScriptHooks() { Platform::Lua::ForgetScriptHook(Panel_ChatBrief::HandlerViewMessageBrief); }
}  // namespace

void RegisterChatBriefLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering again for another type registry
  // does not add the clearing callback a second time.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&BriefLuaForgetScriptHooks);
  registry.AddBinder("ChatBriefTextBuilder", &BriefLuaBuilderBinder);
  registry.AddBinder("Game.IM.Message", &BriefLuaMessageBinder);
  registry.AddBinder("Panel_ChatBrief", &BriefLuaPanelBinder);
  // Assigning a script function to HandlerViewMessageBrief needs this std::function type to be
  // known as a hook.
  registry.AddHook<Panel_ChatBrief::ChatMsgBriefViewHandler>("Panel_ChatBrief::ChatMsgBriefViewHandler");
}
