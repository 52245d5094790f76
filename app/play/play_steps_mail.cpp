/*
 * Plays the end of the road: closes the chat window, opens and reads one mail, collects its items,
 * closes the mail window and quits the client. The actions move numbered stages forward one tap at
 * a time, and the checks compare what the screen shows with the mail data, the chat store and the
 * game server's connections. The steps share one state object and build on each other: the collect
 * needs the mail opened by the read, and the quit starts by closing that window.
 */
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "app/play/play_game_server.h"
#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "app/play/play_servers.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/player_mails.h"
#include "frame/game_app.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The chat window's close, the main screen's ways to the mails and out,
// and the mail window's parts.
constexpr const char* kPsmChatClose = "MiddleLayer/UI_Chat/Container/Bottom/CloseBtn";
constexpr const char* kPsmChatWindow = "MiddleLayer/UI_Chat";
constexpr const char* kPsmMailButton = "BottomLayer/UI_MainPanel/Container/Bar/MailButton";
constexpr const char* kPsmQuitButton = "BottomLayer/UI_MainPanel/Container/QuitButton";
constexpr const char* kPsmWindow = "MiddleLayer/UI_Mail";
constexpr const char* kPsmRow = "MiddleLayer/UI_Mail/MailItem";
constexpr const char* kPsmBody = "MiddleLayer/UI_Mail/Body/Text";
constexpr const char* kPsmReward = "MiddleLayer/UI_Mail/Reward";
constexpr const char* kPsmCollect = "MiddleLayer/UI_Mail/CollectButton";
constexpr const char* kPsmClose = "MiddleLayer/UI_Mail/CloseButton";

// The mail the road reads (testdata/play/mail.json).
constexpr int64_t kPsmMailId = 5001;
// How long the game server may take to see the client's close.
constexpr auto kPsmCloseWait = std::chrono::milliseconds(500);

// Stages move forward only, and not while the player is still busy with a gesture, so a later tap
// cannot overlap an earlier one.
struct PsmState {
  // The read: 0 idle, 1 the chat window closed, 2 the mail button
  // tapped, 3 the mail's row tapped.
  int32_t read = 0;
  bool collectTapped = false;
  // The quit: 0 idle, 1 the mail window closed, 2 the quit button tapped.
  int32_t quit = 0;
};

CommonLang::Ref<ClientMail> PsmMail() {
  // The cast gives null both for a store that is not set and for one of another type, so either
  // case reads as no mail yet.
  auto* mails = dynamic_cast<PlayerMails*>(DataMain::playerMails.get());
  return mails != nullptr ? mails->GetClientMailByID(kPsmMailId) : nullptr;
}

}  // namespace

void AddPlayMailSteps(std::vector<PlayStep>& steps) {
  auto state = std::make_shared<PsmState>();
  steps.push_back(
      {"mail_read",
       [state](PlayWorld& world) {
         if (world.player.Busy()) return;
         if (state->read == 0) {
           // The chat window covers the main screen: the player closes it first.
           if (world.player.FindUi(kPsmChatWindow) == nullptr) {
             // The stage advances when the window is seen gone, not when its button is tapped. A
             // chat that was not open is passed at once, and one still open after a tap is tried
             // again.
             state->read = 1;
           } else if (PlayTapWhenShown(world, kPsmChatClose, "the chat window's close button")) {
             world.waiting = "the chat window to close";
           }
         } else if (state->read == 1) {
           if (PlayTapWhenShown(world, kPsmMailButton, "the main screen's mail button")) state->read = 2;
         } else if (state->read == 2) {
           if (PlayTapWhenShown(world, kPsmRow, "the mail window's mail")) state->read = 3;
           else world.waiting = "the mail window with the server's mails";
         } else {
           world.waiting = "the server's answer to the read";
         }
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         if (state->read != 3) return std::nullopt;
         const CommonLang::Ref<ClientMail> mail = PsmMail();
         const std::string body = PlayUiText(world, kPsmBody);
         // The changed status shows that the read was recorded, the text that the window displays
         // the mail; either one alone keeps the step waiting.
         if (mail == nullptr || mail->status != ClientMail::STATUS_READED || body.empty()) return std::nullopt;
         return fmt::format("mail {} \"{}\" read: \"{}\"", kPsmMailId, mail->title.str(), body);
       }});
  steps.push_back(
      {"mail_collected",
       [state](PlayWorld& world) {
         if (state->collectTapped || world.player.Busy()) return;
         // A button not yet shown leaves the flag false, so the next call tries again.
         state->collectTapped = PlayTapWhenShown(world, kPsmCollect, "the mail window's collect button");
         if (state->collectTapped) world.waiting = "the server's answer to the collect";
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         const CommonLang::Ref<ClientMail> mail = PsmMail();
         // The items bit is tested by itself, so other bits in the flag do not matter. It must be
         // cleared here and in the chat store's copy below, which is a separate object.
         if (!state->collectTapped || mail == nullptr || (mail->flag & ClientMail::FLAG_HAS_ITEMS) != 0)
           return std::nullopt;
         if (world.player.FindUi(kPsmCollect) != nullptr) return std::nullopt;
         // The chat store keeps the mail without its items.
         IMSDKCenter* center = IMSDKCenter::Existing();
         const CommonLang::Ref<MailEntity> stored = center != nullptr ? center->getMail(kPsmMailId) : nullptr;
         if (stored == nullptr || (stored->flag & ClientMail::FLAG_HAS_ITEMS) != 0) return std::nullopt;
         return fmt::format("mail {}: \"{}\", stored without items", kPsmMailId, PlayUiText(world, kPsmReward));
       }});
  steps.push_back(
      {"quit",
       [state](PlayWorld& world) {
         if (world.player.Busy()) return;
         if (state->quit == 0) {
           // As with the chat window, the stage waits for the window to be gone, so the quit
           // button is not tapped while the mails are still open.
           if (world.player.FindUi(kPsmWindow) == nullptr) state->quit = 1;
           else PlayTapWhenShown(world, kPsmClose, "the mail window's close button");
         } else if (state->quit == 1) {
           if (PlayTapWhenShown(world, kPsmQuitButton, "the main screen's quit button")) state->quit = 2;
         } else {
           world.waiting = "the client's quit";
         }
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         // The engine must have stopped and the client must have set its own quit flag; a stop
         // without the flag does not pass.
         if (state->quit != 2 || world.runtime.IsPlaying() || !GameApp::IsQuit) return std::nullopt;
         // The chat has to be gone by the time the client has quit, so a surviving chat center is
         // an error and gets no extra time.
         if (IMSDKCenter::Existing() != nullptr) throw std::runtime_error("the chat outlived the quit");
         int32_t closed = 0, connections = 0;
         if (world.servers != nullptr) {
           const NetTesting::LoopbackGameServer& game = world.servers->Game().Server();
           connections = game.ConnectionCount();
           // The wait applies per connection, one after another: three connections that stay open
           // take about 1.5 seconds in total. Earlier connections, such as one cut before a
           // reconnect, are counted too.
           for (int32_t i = 0; i < connections; ++i) closed += game.WaitClientClosed(i, kPsmCloseWait) ? 1 : 0;
           if (closed != connections)
             throw std::runtime_error(fmt::format("{} of {} game connection(s) still open after the quit",
                                                  connections - closed, connections));
         }
         return world.servers != nullptr
                    ? fmt::format("the client quit: chat closed, {} game connection(s) closed", closed)
                    : std::string("the client quit: chat closed");
       }});
}

}  // namespace tolvane
