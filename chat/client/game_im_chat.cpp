/*
 * Runs the chat component from start to teardown on the frame loop. Start builds the three
 * companions and registers the component as event receiver and hook provider, and OnDestroy undoes
 * those registrations. Events delivered by the chat core pass through PushIMEvent into the locked
 * list; Update drains it through HandleEvents, and HandleEvent passes them on to the companions
 * and to GameEventManager. LoginIMServer opens a login that ends in OnLoginSuccess or
 * OnLoginFailed, and the login flags and start time they share let Update notice a missing answer.
 * HandleEvent ignores events until Start has run.
 */
#include "chat/client/game_im_chat.h"

#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "chat/client/chat_application.h"
#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/open_channel.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/application_entity.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Used both as the channel type tested in OnChannelAppend and as the index into ChannelDataType in
// FRIEND_KEY, so a new value would move both.
constexpr int32_t kFriendChannelType = 3;

// Without a runtime the time is 0 at the start of a login and at the later check alike, so the
// elapsed time stays 0 and a positive timeout does not fire.
float EngineTime() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->Time() : 0.0f;
}

// Game events carry their arguments as an array; this wraps a single value into an array of length
// one.
GameEventManager::EventArgs ArgsOf(CommonLang::Dyn value) {
  auto args = CommonLang::New<CommonLang::Array<CommonLang::Dyn>>(1);
  (*args)[0] = std::move(value);
  return args;
}

// The chat core's view of the client: the well-known channel ids live on
// the component, the lists on its companions.
class GameIMChatHooks final : public IChatClientHooks {
 public:
  explicit GameIMChatHooks(GameIMChat& chat) : mChat(chat) {}

  void SetCountrySessionId(Str sessionId) override { mChat.COUNTRY_SESSION_ID = std::move(sessionId); }
  void SetUnionSessionId(Str sessionId) override { mChat.UNION_SESSION_ID = std::move(sessionId); }
  Str CountrySessionId() override { return mChat.COUNTRY_SESSION_ID; }
  Str UnionSessionId() override { return mChat.UNION_SESSION_ID; }
  // Read from the logged-in user's record, not from the component's field of the same name; a
  // default Str while there is no user.
  Str PrivateChannelID() override {
    Ref<IMUserEntity> user = mChat.IMUser();
    return user != nullptr ? user->PrivateChannelID() : Str();
  }
  // Unlike the country and union setters, which just assign a field, this runs the component's
  // full change: profile, store and request to the server.
  void ChangeUserPrivateChannelID(Str channelId) override { mChat.ChangeUserPrivateChannelID(channelId); }
  void AddFriend(Ref<IMUserEntity> user) override {
    if (mChat.IMChatUsers) mChat.IMChatUsers->AddFriend(user);
  }
  Ref<ApplicationEntity> GetApplication(int64_t applicationId) override {
    return mChat.IMChatApplication ? mChat.GetApplication(applicationId) : nullptr;
  }

 private:
  GameIMChat& mChat;  // outlives the installation: removed in OnDestroy
};

}  // namespace

GameIMChat::GameIMChat() = default;
GameIMChat::~GameIMChat() = default;

void GameIMChat::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GameIMChat, Platform::Engine::Behaviour>("GameIMChat", "GameIMChat");
}

void GameIMChat::ResetForTests() {
  instance = nullptr;
  IM_SERVER_ID = 0;
  // Repeats the initial value given in the header; the two have to change together.
  LoginTimeoutSeconds = 15.0f;
}

Str GameIMChat::GAME_IM_APPKEY() {
  return ConfigMain::constant != nullptr ? ConfigMain::constant->GameImAppkey : Str();
}

Str GameIMChat::FRIEND_KEY() {
  if (ConfigMain::constant == nullptr) return Str();
  const auto& types = ConfigMain::constant->ChannelDataType;
  // Index 3 needs at least four entries: with a Count of 3 the test 3 <= 3 holds and the result is
  // a default Str. A null entry gives the same.
  if (types == nullptr || types->Count() <= kFriendChannelType) return Str();
  const Ref<IdNumStruct>& entry = (*types)[kFriendChannelType];
  return entry != nullptr ? entry->Str : Str();
}

Ref<IMUserEntity> GameIMChat::IMUser() const {
  // The facade may not exist yet, so the pointer is tested and callers have to expect a null user.
  IMSDKCenter* center = IMSDKCenter::Existing();
  return center != nullptr ? center->IMUser : nullptr;
}

// --- lifecycle

void GameIMChat::Start() {
  // A component started later takes over the singleton; the OnDestroy of the earlier one then sees
  // another instance and leaves the registrations alone.
  instance = this;
  IMChatUsers = std::make_shared<ChatUsers>();
  IMChatChannels = std::make_shared<ChatChannels>();
  // Takes the user list as its argument, so IMChatUsers has to be built before it.
  IMChatApplication = std::make_shared<ChatApplication>(IMChatUsers);
  IMSDKCenter& center = IMSDKCenter::Instance();
  // The lambda holds a bare `this`, so the registration has to be removed before the component
  // goes away; OnDestroy does that.
  IMSDKCenter::RegistIMEvent([this](const Ref<EventBase>& event) { PushIMEvent(event); });
  center.GetMessageSimpleDescAction = &GameIMChat::GetMessageSimpleDesc;
  // The hooks refer back to this component, and the member keeps a share of them beside the one
  // handed to Install.
  mHooks = std::make_shared<GameIMChatHooks>(*this);
  ChatClientHooks::Install(mHooks);
}

void GameIMChat::Update() {
  // With a login started at 100 s and the limit at 15 s, the first frame at 115 s or later fails
  // it. The check precedes HandleEvents, so a success already queued in that frame is handled
  // afterwards and clears the failure again.
  if (mLoginPending && EngineTime() - mLoginStartTime >= LoginTimeoutSeconds) {
    OnLoginFailed("chat login got no answer in time");
  }
  HandleEvents();
}

void GameIMChat::OnDestroy() {
  // Just the current component may unregister; otherwise a replaced one would cut off its
  // successor.
  if (instance != this) return;
  // The chat thread delivers under the queue lock, which this takes too:
  // once it returns no delivery can reach this component any more.
  IMEventManager::GetInstance().RegistIMEvent(nullptr);
  ChatClientHooks::Install(nullptr);
  instance = nullptr;
}

// --- login

void GameIMChat::LoginIMServer(Action callback) {
  const int64_t playerId = GameAccount::PlayerID;
  IMSDKCenter& center = IMSDKCenter::Instance();
  // Both conditions are needed: with the same player but a disconnected store the full login runs
  // again. On this short path the login flags keep their values.
  if (playerId == center.LoginedUserId && DBManager::GetInstance()->Connecting()) {
    // Already in as this player: a caller waiting for the login goes on.
    if (callback) callback();
    return;
  }
  const gamepb::PersonalBaseInfo empty;
  // Without recorded base info the login goes on with an empty one; `info` may refer to `empty`,
  // which therefore has to live as long as it.
  const gamepb::PersonalBaseInfo& info = DataMain::lastUserInfo != nullptr ? *DataMain::lastUserInfo : empty;
  // FormatChannelId puts this number into channel ids, so ids built before this point carry the
  // earlier value.
  IM_SERVER_ID = info.serverid();
  center.SetAppKey(GAME_IM_APPKEY());
  // With no address record the facade keeps the address it already has.
  if (GameAccount::serverAddress != nullptr) {
    const auto& address = GameAccount::serverAddress->imAddress;
    center.SetAddress(Str(address.ip), address.port);
  }
  const Str profile = ProfileOf(info)->EncodeGameUserInfo();
  // Reset before the request goes out, so that the outcome is measured against this login and not
  // against the start time or failure of an earlier one.
  IsLogin = false;
  mLoginFailed = false;
  mLoginPending = true;
  mLoginStartTime = EngineTime();
  center.LoginServer(playerId, profile, std::move(callback));
}

// Reached from the timeout in Update and from error events. Clearing mLoginPending keeps Update
// from failing the same login again next frame. A connection error after a successful login also
// lands here and takes IsLogin back to false.
void GameIMChat::OnLoginFailed(const char* reason) {
  IsLogin = false;
  mLoginPending = false;
  if (mLoginFailed) return;  // told once a login
  mLoginFailed = true;
  Fun::LogErr(reason, "; going on without chat");
}

// --- hand-off and handling

void GameIMChat::PushIMEvent(const Ref<EventBase>& event) {
  std::lock_guard lock(mEventLock);
  imEventList.push_back(event);
}

size_t GameIMChat::PendingEventCount() const {
  std::lock_guard lock(mEventLock);
  return imEventList.size();
}

// Takes one event per lock and removes it before handling, so an event whose handler throws is not
// handled a second time. The mutex is not recursive: a handler that leads back to PushIMEvent
// would deadlock if it ran with the lock held.
void GameIMChat::HandleEvents() {
  for (;;) {
    Ref<EventBase> event;
    {
      std::lock_guard lock(mEventLock);
      if (imEventList.empty()) return;
      event = std::move(imEventList.front());
      imEventList.pop_front();
    }
    HandleEvent(event);  // outside the lock: the chat thread never waits on a handler
  }
}

void GameIMChat::HandleEvent(const Ref<EventBase>& event) {
  // Start sets the three companions together, so testing one of them covers the uses of the other
  // two below.
  if (event == nullptr || IMChatChannels == nullptr) return;  // nothing before Start
  // The type tag picks the case and the cast recovers the payload; an event whose class does not
  // fit its tag is dropped without a word.
  switch (event->eventType) {
    case IMEventType::EventLoginSuccess:
      OnLoginSuccess();
      break;
    case IMEventType::EventGetUserInfo:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventGetUsersInfo>(event)) {
        IMChatUsers->NotifyUsersInfo(e->list);
      }
      break;
    case IMEventType::EventChannelAppend:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventAddChatSession>(event)) {
        OnChannelAppend(e->sessionEntity);
      }
      break;
    case IMEventType::EventChannelUpdate:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventUpdateChatSession>(event)) {
        // Updates of a shielded channel do not reach the channel list.
        if (e->sessionEntity != nullptr && !e->sessionEntity->isShield()) {
          IMChatChannels->UpdateChannel(e->sessionEntity);
        }
      }
      break;
    case IMEventType::EventMessagesReceivedNew:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventReceivedNewMessage>(event)) {
        OnReceivedNewMessage(e->sessionId, e->messages);
      }
      break;
    case IMEventType::EventMessagesUpdate:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventUpdateMessage>(event)) {
        Ref<IMChannelEntity> channel = IMChatChannels->GetIMChannelEntity(e->sessionId);
        OpenChannel* open = IMChatChannels->openedChannel.get();
        // Applies an update just while some channel is open and the event's own channel is listed
        // and not shielded.
        if (open != nullptr && !open->channelId.IsNullOrEmpty() && channel != nullptr && !channel->isShield()) {
          open->updateMessage(e->message);
        }
      }
      break;
    case IMEventType::EventGetChannelMembers:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventGetChannelMembers>(event)) {
        IMChatChannels->invokeChannelMemberCallback(e->sessionId, e->userList);
      }
      break;
    case IMEventType::EventFriendApplication:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventNewApplication>(event)) {
        IMChatApplication->AppendNewApplication(e->applicationEntity);
      }
      break;
    case IMEventType::EventAppendFriend:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventAddNewFriend>(event)) {
        IMChatUsers->AddFriend(e->userEntity);
        // Not covered: a burst of new friends must not collapse into one.
        GameEventManager::CallEvent("IMAddNewFriend", false, ArgsOf(CommonLang::Dyn(e->userEntity)));
      }
      break;
    case IMEventType::EventRemoveFriend:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventRemoveFriend>(event)) {
        // Tested before the user id is read for the arguments; listeners of this event get the id,
        // while those of IMAddNewFriend get the user record.
        if (e->userEntity == nullptr) break;
        IMChatUsers->RemoveFriend(e->userEntity);
        GameEventManager::CallEvent("IMRemoveFriend", false, ArgsOf(CommonLang::Dyn(e->userEntity->IMUserID)));
      }
      break;
    case IMEventType::EventError:
      if (auto e = std::dynamic_pointer_cast<IMEventInfo::EventError>(event)) {
        // These two codes end a login; other error codes change nothing here.
        if (e->errorCode == IMErrorCode::CONNECT_ERROR) OnLoginFailed("chat connection failed");
        if (e->errorCode == IMErrorCode::LOGIN_ERROR) OnLoginFailed("chat login refused");
      }
      break;
    default:
      break;
  }
}

// Also reached by an answer that comes after the timeout, which is why the failure flag is cleared
// too. Sessions are loaded before messages are requested, because OnReceivedNewMessage drops
// messages of a channel that is not listed.
void GameIMChat::OnLoginSuccess() {
  IsLogin = true;
  mLoginPending = false;
  mLoginFailed = false;
  IMChatChannels->LoadAllSessions();
  IMChatUsers->RequestAllFriends();
  IMChatApplication->RequestAllApplication();
  IMSDKCenter::Instance().RequestOfflineMessages([] {});
  IMChannelCtrl::RequestAllChannelMessage();
  // Covered, unlike the message and friend events: it carries no data, so repeats may collapse
  // into one.
  GameEventManager::CallEvent("IMLoginSuccess", true, nullptr);
}

void GameIMChat::OnReceivedNewMessage(const Str& sessionId, const DBEntityList<Message>& messages) {
  Ref<IMChannelEntity> channel = IMChatChannels->GetIMChannelEntity(sessionId);
  // For an unlisted or shielded channel neither the open channel nor the listeners hear of the
  // messages.
  if (channel == nullptr || channel->isShield()) return;
  OpenChannel* open = IMChatChannels->openedChannel.get();
  // Messages join the screen's list just when their channel is the open one; the game event below
  // goes out either way, even with a null list.
  if (open != nullptr && messages != nullptr && !open->channelId.IsNullOrEmpty() && open->channelId == sessionId) {
    for (const Ref<Message>& message : *messages) open->AddMessage(message, true);
  }
  // Not covered: every message of a burst reaches the listeners.
  GameEventManager::CallEvent("IMReceivedNewMessage", false, ArgsOf(CommonLang::Dyn(messages)));
}

// May come for a channel already listed: the append and IMAddSession are then skipped, but the
// friend line and the creation check still run.
void GameIMChat::OnChannelAppend(const Ref<IMChannelEntity>& entity) {
  if (entity == nullptr || entity->channelId.IsNullOrEmpty()) return;
  if (IMChatChannels->GetIMChannelEntity(entity->channelId) == nullptr) {
    IMChatChannels->AppendChannel(entity);
    GameEventManager::CallEvent("IMAddSession", true, ArgsOf(CommonLang::Dyn(entity)));
  }
  // Has to follow the append: the line is raised as a received message, and OnReceivedNewMessage
  // drops it while the channel is not listed.
  if (entity->channelType == kFriendChannelType) AnnounceFriendChannel(*entity);
  auto& check = IMChatChannels->CreateChannelSuccessCallback;
  // Works once: the check stays in place while it answers false, waiting for a later channel, and
  // is cleared as soon as it accepts one.
  if (check && check(entity)) check = nullptr;
}

void GameIMChat::AnnounceFriendChannel(const IMChannelEntity& channel) {
  const int64_t self = IMSDKCenter::CurrentIMUserId();
  const int64_t other = OtherMemberOf(channel, self);
  if (other == 0) return;
  Ref<IMUserEntity> user = IMUserCtrl::GetUserEntity(other, true);
  // The line is written for a known user who is a friend; other private channels appear without
  // it.
  if (user == nullptr || !user->friendState) return;
  // Stamped one unit before the current server time, so it compares as older than a message
  // stamped now.
  Ref<Message> line = IMSDKCenter::Instance().AppendSystemMessage(
      channel.channelId, self, 0, TimeHelper::ServerTime() - 1, impb::SystemMessageType_AddFriend);
  if (line == nullptr) return;
  auto list = CommonLang::New<CommonLang::List<Ref<Message>>>();
  list->Add(line);
  // Raised as an event instead of being added directly, so the line takes the path of a received
  // message: open channel first, then the listeners.
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventReceivedNewMessage::Create(channel.channelId, list));
}
