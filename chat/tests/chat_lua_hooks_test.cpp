// The chat screens' class-wide hooks installed from a real script state as
// scripts install them, then reached by the native paths that call them:
// the brief strip asking the script for a message's text, and a message
// row handing its message to the script to lay out.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "chat/tests/ui/items/chat_items_world.h"
#include "chat/ui/chat_ui_registration.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/item_chat_msg.h"
#include "chat/ui/panel_chat_brief.h"
#include "game_utils/lifecycle_comp.h"
#include "im/core/im_event_manager.h"
#include "platform/engine/layout.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_description.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/tests/support/lua_hear.h"
#include "ui/widgets/buttons_registration.h"

namespace {

// Adds a script state to the chat items world, so that a hook written in script can be installed
// and then reached through a real panel or row.
class ChatLuaHooksTest : public ChatItemsWorld {
 protected:
  ChatLuaHooksTest() {
    Platform::Engine::ComponentRegistry& components = Platform::Engine::Runtime::Current()->Registry();
    // The component registry belongs to the runtime and may hold these components already. One
    // name stands for its whole group, so a group is registered just when that name is missing.
    if (components.Find("LifecycleComp") == nullptr) GameUtils::RegisterGameUtilsComponents(components);
    if (components.Find("UIDragComp") == nullptr) RegisterUiButtonsComponents(components);
    if (components.Find("Panel_ChatBrief") == nullptr) RegisterChatBriefComponents(components);
    Platform::Lua::LuaTypeRegistry registry;
    // The types are gathered first and then put into the state in one go; the listening script
    // that follows provides Hear and the heard table the rows depend on.
    RegisterChatUiLuaTypes(registry);
    registry.RegisterAll(state.State());
    state.DoString(Platform::Lua::Testing::kLuaHearScript, "chat hooks");
  }
  // The hooks go before the script state they hold.
  ~ChatLuaHooksTest() override {
    // Both hooks are static and outlive the fixture, while state is a member and is destroyed
    // after this body has run. Clearing them here drops their script functions while the state
    // still exists.
    Panel_ChatBrief::HandlerViewMessageBrief = nullptr;
    Item_ChatMsg::HandlerViewMessage = nullptr;
  }

  // Joins what the script has noted and empties the table in the same call, so a row sees just its
  // own entries. One call with four values reads "brief u7 U 2".
  std::string Heard() {
    return state.ToText(
        state.DoString("local all = table.concat(heard, ' | ') heard = {} return all", "chat hooks").at(0));
  }
  // The brief strip built from its template under the bottom layer, started.
  Panel_ChatBrief* BuildStrip() {
    Platform::Engine::Runtime& runtime = *Platform::Engine::Runtime::Current();
    // The strip is built from the composed template, as its child objects and texts come from
    // there. The step that follows starts its component before the test uses it.
    const auto strip = Platform::Engine::BuildObject(
        runtime,
        Platform::Engine::ParseObjectTemplate(
            ComposeChatTemplate(ChatUiWorldDetail::TemplatesFolder(), "Panel_ChatBrief")),
        &runtime.FindObject("BottomLayer")->GetTransform());
    Step();
    return strip->GetComponent<Panel_ChatBrief>().Get();
  }

  // The function passed in returns no text for any name it is asked for, so the scripts used here
  // are the strings given to DoString.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(ChatLuaHooksTest, ScriptHooksAreCalledByTheirNativePaths) {
  struct Row {
    const char* owner;
    const char* install;
    std::function<std::string()> drive;  // what the native side made of the answer
    const char* heard;
    const char* shown;
  };
  // Each row is compared twice: shown is what the native side ended up with, heard is what the
  // script was given. A hook that ran but whose result was dropped fails the first, and wrong
  // arguments fail the second.
  const Row rows[] = {
      {"Panel_ChatBrief: a new message of a listed channel, its text written by the script",
       R"(Panel_ChatBrief.HandlerViewMessageBrief = function(message, channelType, panel)
            Hear("brief", message.messageId, message.channelId, channelType)
            panel.StringBuilder:Append("said " .. message.messageId)
          end)",
       [this] {
         Panel_ChatBrief* strip = BuildStrip();
         // U is listed with type 2, and that is where the last value of the heard line comes from;
         // the event itself carries just the channel id and the messages.
         ListChannels({Channel("W", 1), Channel("U", 2)});
         CommonLang::Ref<Message> message = TextMessage("U", "u7", "x");
         IMEventManager::GetInstance().CallEvent(
             IMEventInfo::EventReceivedNewMessage::Create("U", Messages({message})));
         // The message passes through two queues. Deliver empties the chat events, the step lets
         // the chat component handle them, Dispatch delivers the game event, and the last step
         // lets the strip choose its text. Leaving one out leaves the text as it was.
         Deliver();
         Step();
         Dispatch();
         Step();  // the pick
         return strip->_msgText->GetText();
       },
       "brief u7 U 2", "said u7"},
      {"Item_ChatMsg: a row hands its message to the script, which lays it out",
       R"(Game.IM.Item_ChatMsg.HandlerViewMessage = function(message, row)
            Hear("row", message.messageType)
            row:RefreshSystemMsg(message, 0, 80)
          end)",
       [this] {
         // A failed login is returned as text, so it shows up as a plain mismatch with the
         // expected text.
         if (!LogIn()) return std::string("no login");
         Item_ChatMsg* item = BuildRow<Item_ChatMsg>("Item_ChatMsg");
         item->RefreshItem(SystemFrom(kOther, 1), nullptr, nullptr);
         // 80 is the height the script passes to RefreshSystemMsg, so it shows that the layout
         // came from the hook.
         EXPECT_EQ(item->BubbleLayoutElement->PreferredHeight(), 80);
         return item->SystemMsgText->GetText();
       },
       "row 4", "#910310181"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    // The hook has to be in place before the drive, and Heard has to come after it, as it reads
    // what the hook noted.
    state.DoString(row.install, "chat hooks");
    EXPECT_EQ(row.drive(), row.shown);
    EXPECT_EQ(Heard(), row.heard);
  }
}

}  // namespace
