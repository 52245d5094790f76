/*
 * Adds the steps that bring the home to the front again, send a line in the world channel, see the
 * reply and find a private line in the chat store. The first three read the live map and UI
 * objects, the last reads the SQLite file on disk. Home and send keep their progress in a shared
 * PscState; the two receiving steps only look. The chat window opened for the send has to stay
 * open for the reply, since PscShown searches its message list.
 */
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/panel_chat_message.h"
#include "chat/ui/ui_chat.h"
#include "frame/ports/map_port.h"
#include "home/view/home_map_object.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The main screen's ways home and to chat, and the chat window's parts.
constexpr const char* kPscHomeButton = "BottomLayer/UI_MainPanel/Container/Bar/HomeButton";
constexpr const char* kPscChatButton = "BottomLayer/UI_MainPanel/Container/Bar/ChatButton";
constexpr const char* kPscWindow = "MiddleLayer/UI_Chat";
constexpr const char* kPscInput = "MiddleLayer/UI_Chat/Container/Panel/Message/Bottom/MsgInputFiled";
constexpr const char* kPscSend = "MiddleLayer/UI_Chat/Container/Panel/Message/Bottom/SendBtn";

// What the player writes to the world, and what the chat server of the
// road (testdata/play/chat.json) sends back: a reply in the world channel
// and a private line from a second chat user.
constexpr const char* kPscWorldNewest = "morning, world";
constexpr const char* kPscWorldLine = "back from the stage, hello world";
constexpr const char* kPscReply = "welcome back from the stage!";
constexpr const char* kPscPrivateId = "a1000000-0000-4000-8000-000000000003";
constexpr const char* kPscPrivateChannel = "friend_4242_9";
constexpr const char* kPscPrivateText = "psst: a word in private";

// Progress of the first two steps, so that each touch is made once although act runs each frame.
struct PscState {
  bool homeTapped = false;
  // The send: 0 idle, 1 the chat button tapped, 2 typed, 3 the send
  // button tapped.
  int32_t send = 0;
};

// A null Str reads as empty text, so a message without content can be compared like the others.
std::string PscText(const CommonLang::Str& s) { return s.IsNull() ? std::string() : s.str(); }

// The chat window on screen, or null.
UI_Chat* PscWindow(PlayWorld& world) {
  Engine::SceneObject* form = world.player.FindUi(kPscWindow);
  if (form == nullptr) return nullptr;
  const Engine::Handle<UI_Chat> window = form->GetComponent<UI_Chat>();
  return window ? window.Get() : nullptr;
}

// The shown message of the window's message panel with `text`, or null.
CommonLang::Ref<Message> PscShown(PlayWorld& world, const std::string& text) {
  UI_Chat* window = PscWindow(world);
  Panel_ChatMessage* panel = window != nullptr ? window->ChatMessagePanel() : nullptr;
  if (panel == nullptr || panel->msgList == nullptr) return nullptr;
  // Only the text is compared and the first match wins, so a line the steps look for must not
  // already stand in the channel.
  for (const CommonLang::Ref<Message>& message : *panel->msgList)
    if (message != nullptr && PscText(message->sessionContent()) == text) return message;
  return nullptr;
}

// A message as the chat store on disk holds it.
struct PscRow {
  std::string channel;
  int64_t from = 0;
  std::string content;  // the stored body
};

// Message `id` of chat user `imUserId`'s store, read through a
// connection of its own; nothing while it is not there.
std::optional<PscRow> PscStoredRow(int64_t imUserId, const std::string& id) {
  const std::string file = fmt::format("{}/IM/{}/DB/IMDataBase", Engine::Application::PersistentDataPath(), imUserId);
  sqlite3* db = nullptr;
  // Read-only, so looking never creates the file: while the store does not exist yet, the open
  // fails and the step asks again next frame.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when the open fails, and it has to be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return std::nullopt;
  }
  const auto text = [](sqlite3_stmt* statement, int column) {
    // SQL NULL comes back as a null pointer, which std::string must not be built from.
    const unsigned char* value = sqlite3_column_text(statement, column);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  std::optional<PscRow> row;
  sqlite3_stmt* statement = nullptr;
  // A table not made yet fails here and leaves row empty, which again reads as not there yet.
  if (sqlite3_prepare_v2(db, "SELECT _SessionID, _From, _Content FROM DBMessage WHERE _MessageID = ?1", -1,
                         &statement, nullptr) == SQLITE_OK) {
    // Parameters are numbered from 1, the columns read below from 0.
    sqlite3_bind_text(statement, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW)
      row = PscRow{text(statement, 0), sqlite3_column_int64(statement, 1), text(statement, 2)};
  }
  // The statement goes before the connection, since sqlite3_close refuses while one is still open.
  // The row's texts are already copies, so they outlive both; finalizing null does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return row;
}

}  // namespace

void AddPlayChatSteps(std::vector<PlayStep>& steps) {
  auto state = std::make_shared<PscState>();
  steps.push_back(
      {"home_again",
       [state](PlayWorld& world) {
         if (state->homeTapped || world.player.Busy()) return;
         // False until the button is on screen, so the tap is tried again on later frames.
         state->homeTapped = PlayTapWhenShown(world, kPscHomeButton, "the main screen's home button");
         if (state->homeTapped) world.waiting = "the home in front again";
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         // The port, the map module and the home's view must all say home, and the stage must
         // still exist as background; until then the step waits.
         if (!state->homeTapped || MapPort::Get()->CurrentShowMap() != MapTypeEnum::PlayerHome) return std::nullopt;
         const GameModuleMap* module = MapMain::MapModule;
         if (module == nullptr || !module->ForeGroundMapIsHomeMap()) return std::nullopt;
         const Engine::Handle<HomeMapObject> view = world.runtime.FindObjectOfType<HomeMapObject>();
         if (!view || !view->IsForeground()) return std::nullopt;
         const auto stage = std::dynamic_pointer_cast<SceneStageMap>(module->StageMap());
         const auto* stageView = stage != nullptr ? dynamic_cast<StageMapObject*>(stage->MapObject()) : nullptr;
         if (stageView == nullptr || !stageView->IsBackGround) return std::nullopt;
         return std::string("the home in front again, the stage behind it");
       }});
  steps.push_back(
      {"chat_sent",
       [state](PlayWorld& world) {
         if (world.player.Busy()) return;
         GameIMChat* chat = GameIMChat::Instance();
         // One branch runs per call, so the send takes at least three frames: 0 to 1, 1 to 2, 2 to
         // 3. The Busy check above lets one touch finish before the next begins.
         if (state->send == 0) {
           world.waiting = "the chat login";
           if (chat == nullptr || !chat->IsLogin) return;
           if (PlayTapWhenShown(world, kPscChatButton, "the main screen's chat button")) state->send = 1;
         } else if (state->send == 1) {
           world.waiting = "the chat window on the world channel";
           // An open window is not enough: this line in its list is the sign that the world
           // channel's messages are there before anything is typed.
           if (PscWindow(world) == nullptr || PscShown(world, kPscWorldNewest) == nullptr) return;
           Engine::SceneObject* input = world.player.FindUi(kPscInput);
           if (input == nullptr) throw std::runtime_error("the chat window's input field is not on screen");
           std::string why;
           if (!world.player.Type(*input, kPscWorldLine, &why)) throw std::runtime_error("type into the chat window: " + why);
           state->send = 2;
         } else if (state->send == 2) {
           if (PlayTapWhenShown(world, kPscSend, "the chat window's send button")) state->send = 3;
           world.waiting = "the server's answer to the send";
         }
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         if (state->send != 3) return std::nullopt;
         const CommonLang::Ref<Message> sent = PscShown(world, kPscWorldLine);
         // Standing in the list is not enough either; the message must also have reached
         // STATUS_SUCCESS.
         if (sent == nullptr || sent->status != Message::STATUS_SUCCESS) return std::nullopt;
         return fmt::format("\"{}\" sent to the world channel {} and shown", kPscWorldLine,
                            PscText(sent->channelId));
       }});
  steps.push_back({"chat_received", [](PlayWorld& world) { world.waiting = "the reply in the world channel"; },
                   [](PlayWorld& world) -> std::optional<std::string> {
                     const CommonLang::Ref<Message> reply = PscShown(world, kPscReply);
                     if (reply == nullptr) return std::nullopt;
                     return fmt::format("\"{}\" from chat user {} shown in the world channel", kPscReply,
                                        reply->fromUid);
                   }});
  steps.push_back(
      {"private_received", [](PlayWorld& world) { world.waiting = "the private line in the chat store"; },
       [](PlayWorld&) -> std::optional<std::string> {
         // Without a center or a user there is no id to build the store's path from, so the step
         // waits.
         const IMSDKCenter* center = IMSDKCenter::Existing();
         const auto self = center != nullptr ? center->IMUser : nullptr;
         if (self == nullptr) return std::nullopt;
         const std::optional<PscRow> row = PscStoredRow(self->IMUserID, kPscPrivateId);
         if (!row || row->channel != kPscPrivateChannel) return std::nullopt;
         // The stored body may hold more than the text, hence a search and not a comparison. A row
         // in the right channel without the text ends the road; a row in another channel only
         // keeps the step waiting.
         if (row->content.find(kPscPrivateText) == std::string::npos)
           throw std::runtime_error(fmt::format("the chat store holds the private line {} as {}", kPscPrivateId,
                                                row->content));
         return fmt::format("\"{}\" from chat user {} stored for chat user {} in channel {}", kPscPrivateText,
                            row->from, self->IMUserID, row->channel);
       }});
}

}  // namespace tolvane
