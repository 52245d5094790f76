#pragma once

// The chat client's test world: the chat core's loopback world with a game
// event bus and a started GameIMChat on one object, the config rows chat
// reads, and helpers that play the chat thread's delivery on the test
// thread (Deliver), log in through the real road and record game events.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/ports/chat_login_port.h"
#include "chat/client/chat_application.h"
#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "frame/ports/chat_port.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "im/tests/support/chat_test_world.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/impb/chat.pb.h"

// The statics the chat client reads, set before the world and put back
// after it.
struct ChatClientStatics {
  ChatClientStatics() { Reset(); }
  ~ChatClientStatics() { Reset(); }
  static void Reset() {
    GameIMChat::ResetForTests();
    ConfigMain::constant = nullptr;
    GameAccount::PlayerID = 0;
    GameAccount::serverAddress = nullptr;
    DataMain::lastUserInfo = nullptr;
    DataMain::userInfo = nullptr;
    IMSDKCenter::InvokeErrorCodeHandler = nullptr;
    ChatPort::Reset();
    ChatLoginPort::Reset();
  }
};

class ChatClientWorld : public ::testing::Test {
 public:
  // A game event as a listener got it.
  struct Raised {
    std::string key;
    GameEventManager::EventArgs args;
  };

 protected:
  static constexpr int64_t kPlayer = 777;
  static constexpr int64_t kSelf = 12345;
  static constexpr int64_t kServer = 9;

  ChatClientWorld() {
    auto constant = CommonLang::New<ConstantConfig>();
    constant->GameImAppkey = "app";
    constant->ChannelDataType = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
    for (const char* word : {"system", "country", "union", "friend"}) {
      auto entry = CommonLang::New<IdNumStruct>();
      entry->Str = word;
      constant->ChannelDataType->Add(entry);
    }
    ConfigMain::constant = constant;

    Platform::Engine::Runtime& runtime = *Platform::Engine::Runtime::Current();
    GameIMChat::RegisterType(runtime.Registry());
    object = runtime.CreateObject("Chat");
    object->AddComponent<GameEventManager>();
    chat = object->AddComponent<GameIMChat>().Get();
    world.Step(1);  // starts the component
    for (const char* key : {"IMLoginSuccess", "IMAddSession", "IMReceivedNewMessage", "IMAddNewFriend",
                            "IMRemoveFriend", "IMRefreshSessionList"})
      GameEventManager::RegistEvent(key, "test", [this](const std::string& k, const GameEventManager::EventArgs& a) {
        raised.push_back({k, a});
      });
  }

  // Plays one chat-thread pass: every queued chat event reaches the
  // component's hand-off list.
  static void Deliver() { IMEventManager::GetInstance().Update(); }
  // One pass, one frame (the component handles), one bus delivery.
  void Handle() {
    Deliver();
    world.Step(1);
    Dispatch();
  }
  void Dispatch() { GameEventManager::Instance()->DispatchEvents(); }
  std::vector<std::string> RaisedKeys() const {
    std::vector<std::string> keys;
    for (const Raised& r : raised) keys.push_back(r.key);
    return keys;
  }

  // The player's base info as entering the game records it.
  static void SetPlayer() {
    GameAccount::PlayerID = kPlayer;
    auto info = std::make_shared<gamepb::PersonalBaseInfo>();
    info->set_userid(kPlayer);
    info->set_nickname("Ada");
    info->set_serverid(kServer);
    info->set_unionid(5);
    info->set_unionname("Owls");
    info->add_honourlist(3);
    DataMain::lastUserInfo = info;
    DataMain::userInfo = info;
  }

  // Scripts the login reply and an empty channel list.
  void ScriptLogin(int32_t err) {
    world.Answer<impb::IMLoginReq>([err](const impb::IMLoginReq&) {
      auto reply = std::make_shared<impb::IMLoginRep>();
      reply->set_err(static_cast<impb::ErrorCode>(err));
      reply->set_imuserid(kSelf);
      return ChatTestWorld::Replies{reply};
    });
    world.AnswerWith<impb::IMChannelListReq>(impb::IMChannelListRep());
  }

  // Logs in through GameIMChat and handles the success event.
  bool LogIn() {
    SetPlayer();
    ScriptLogin(0);
    auto done = std::make_shared<std::atomic<bool>>(false);
    chat->LoginIMServer([done] { *done = true; });
    if (!world.StepUntil([&] { return done->load(); })) return false;
    Handle();
    return chat->IsLogin;
  }

  static CommonLang::Ref<IMChannelEntity> Channel(const char* id, int32_t type,
                                                  std::vector<int64_t> members = {}) {
    auto channel = CommonLang::New<IMChannelEntity>();
    channel->channelId = id;
    channel->channelName = id;
    channel->channelType = type;
    for (int64_t m : members) channel->members->Add(m);
    return channel;
  }
  // Puts channels straight into the client's list, unpinned.
  void List(std::vector<CommonLang::Ref<IMChannelEntity>> channels) {
    auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<IMChannelEntity>>>();
    for (auto& c : channels) list->Add(c);
    chat->IMChatChannels->channelList = list;
    chat->IMChatChannels->firstNoTopIndex = 0;
  }
  static CommonLang::Ref<Message> TextMessage(const char* channelId, const char* id, const char* text) {
    impb::IMMessage m;
    m.set_messageid(id);
    m.set_channelid(channelId);
    m.set_from(99);
    m.set_messagetime(1000);
    m.set_content(std::string(R"({"content":")") + text + R"("})");
    m.set_messagetype(impb::ChatMessageType(Message::TYPE_TEXT));
    return Message::Create(m);
  }
  static CommonLang::Ref<CommonLang::List<CommonLang::Ref<Message>>> Messages(
      std::vector<CommonLang::Ref<Message>> items) {
    auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<Message>>>();
    for (auto& m : items) list->Add(m);
    return list;
  }
  static CommonLang::Ref<IMUserEntity> User(int64_t imUserId, const char* name, bool isFriend = true) {
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = imUserId;
    user->GameUserID = imUserId + 1000;
    user->GameUserInfo = std::string(R"({"GameUserID":)") + std::to_string(imUserId + 1000) +
                         R"(,"UserName":")" + name + R"("})";
    user->friendState = isFriend;
    if (isFriend) user->SetFriend();
    return user;
  }

  ChatClientStatics statics;
  ChatTestWorld world;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  GameIMChat* chat = nullptr;
  std::vector<Raised> raised;
};
