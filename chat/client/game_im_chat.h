#pragma once

// GameIMChat: the game-side model of chat, one engine component and a
// process-wide singleton between the chat facade (IMSDKCenter) and the chat
// screens. It logs the player in with the game profile, takes the chat
// events the chat thread delivers through a lock-guarded hand-off list and
// handles them once per frame, keeps the channel, friend and application
// lists through its three companions and turns chat events into game
// events on GameEventManager.
//
// Threading: the chat thread only appends to the hand-off list (under its
// own lock); everything else runs on the main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/core/im_game_user_info.h"
#include "im/store/data_base.h"
#include "platform/engine/component.h"

class ApplicationEntity;
class ChatApplication;
class ChatChannels;
class ChatUsers;
class EventBase;
class IMChannelEntity;
class IMUserEntity;
class Message;
class IChatClientHooks;

namespace gamepb {
class PersonalBaseInfo;
}

namespace Platform::Engine {
class ComponentRegistry;
}

class GameIMChat : public Platform::Engine::Behaviour {
 public:
  using Str = CommonLang::Str;
  using IMGameUserInfo = ::IMGameUserInfo;
  using Action = std::function<void()>;
  using UsersCallback = std::function<void(const DBEntityList<IMUserEntity>&)>;

  // One search hit: a friend (type 0) or a channel (type 1).
  class SearchResult : public CommonLang::Object {
   public:
    int32_t type = 0;
    Str id;    // the friend's chat user id in decimal, or the channel id
    Str name;  // the friend's or the channel's name
    Str desc;  // for a channel found through its members: their names, joined by ","
  };

  class SearchResultGroup : public CommonLang::Object {
   public:
    using ResultList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<SearchResult>>>;
    using SessionCallback = std::function<void(const CommonLang::Ref<SearchResultGroup>&)>;

    int32_t type = 0;  // 0 friends, 1 channels
    ResultList list = CommonLang::New<CommonLang::List<CommonLang::Ref<SearchResult>>>();

    // The friends whose name contains `searchText` (case-sensitive), in list
    // order; null when none matches.
    static CommonLang::Ref<SearchResultGroup> SearchFriend(const Str& searchText);
    // Searches every channel by name and by member names; `callback` runs
    // once per channel with the results so far (null while none).
    static void SearchSession(const Str& searchText, SessionCallback callback);
    // The heading text of the group.
    Str GetTypeStr() const;
    // The first result of `list` whose id equals `id`, or null.
    static CommonLang::Ref<SearchResult> FindInResultList(const ResultList& list, const Str& id);
  };

  GameIMChat();
  ~GameIMChat() override;

  // Registers the component as "GameIMChat".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The started component, or null before one has started.
  static GameIMChat* Instance() noexcept { return instance; }
  // Forgets the singleton and the statics.
  static void ResetForTests();

  // --- settings and statics
  // Engine seconds after which an unanswered login counts as failed.
  static inline float LoginTimeoutSeconds = 15.0f;
  static inline int64_t IM_SERVER_ID = 0;
  static Str GAME_IM_APPKEY();
  static Str FRIEND_KEY();

  // --- fields
  bool IsLogin = false;
  Str COUNTRY_SESSION_ID;
  Str UNION_SESSION_ID;
  Str PrivateChannelID;
  std::shared_ptr<ChatUsers> IMChatUsers;
  std::shared_ptr<ChatChannels> IMChatChannels;
  std::shared_ptr<ChatApplication> IMChatApplication;

  // The logged-in chat user (IMSDKCenter::IMUser), or null.
  CommonLang::Ref<IMUserEntity> IMUser() const;
  // The chat user ids that can be @-mentioned in `channelId`.
  DBIdList GetAitMemberList(const Str& channelId);

  // --- login
  // Logs the player into chat with the profile of the base info recorded
  // at entering the game. Already logged in as that player with the store
  // connected: `callback` runs at once and nothing is sent.
  void LoginIMServer(Action callback);
  void ReloginIMServer(Action callback) { LoginIMServer(std::move(callback)); }
  // True once the login started last has failed (rejected, connect error
  // or no answer in LoginTimeoutSeconds); cleared by the next login.
  bool LoginFailed() const { return mLoginFailed; }

  // --- hand-off and handling
  // Appends `event` to the hand-off list; the only call made on the chat
  // thread.
  void PushIMEvent(const CommonLang::Ref<EventBase>& event);
  // Handles every pending event, oldest first, including those appended
  // meanwhile. A handler that throws ends the pass; the rest stay queued.
  void HandleEvents();
  // Events handed over and not yet handled.
  size_t PendingEventCount() const;
  // Handles one event by its type; null and unknown types are ignored.
  void HandleEvent(const CommonLang::Ref<EventBase>& event);

  // --- profile
  // Each sends its request; a successful reply writes the new value into
  // the stored own profile, an error goes to the facade's error hook.
  void ChangeUserName(const Str& newName);
  void ChangeUserHeadIcon(const Str& newHeadIcon);
  void ChangeUserHeadFrame(const Str& newHeadFrame);
  void ChangeUserBubbleIcon(const Str& newBubbleIcon);
  void ChangeUserUnionInfo(int64_t newUnionID, const Str& newUnionNick, const Str& newUnionName);
  // Writes the id into the own profile at once, then tells the server.
  void ChangeUserPrivateChannelID(const Str& newPrivateChannelID);
  // Copies a player's base info into that player's stored profile.
  void ChangeUserGameInfo(const gamepb::PersonalBaseInfo& personalBaseInfo);
  // The profile of the player's base info `info`, field by field.
  static CommonLang::Ref<IMGameUserInfo> ProfileOf(const gamepb::PersonalBaseInfo& info);

  // --- channels
  // GAME_IM_APPKEY "_" IM_SERVER_ID "_" channelType, then "_" guid unless
  // `guid` is empty.
  static Str FormatChannelId(const Str& channelType, const Str& guid);
  CommonLang::Ref<IMChannelEntity> CreateLocalFriendChannel(const Str& channelId,
                                                            const CommonLang::Ref<CommonLang::List<int64_t>>& members);
  // A check for ChatChannels::CreateChannelSuccessCallback: true for a
  // channel whose members are exactly `members`.
  std::function<bool(const CommonLang::Ref<IMChannelEntity>&)> CreateNewSessionCallback(
      const CommonLang::Ref<CommonLang::List<int64_t>>& members,
      std::function<void(const CommonLang::Ref<IMChannelEntity>&)> callback);
  void CreateNewSessionNotice(const CommonLang::Ref<IMChannelEntity>& sessionEntity);

  // --- messages
  // Sends only to a listed channel.
  void SendTextMessage(const Str& channelId, const Str& content, const CommonLang::Ref<CommonLang::List<int64_t>>& aitList);
  // Sent as the own chat user (`from` is not used); the message joins the
  // open channel when that is `channelId`.
  void SendCustomMessage(const Str& channelId, int64_t from, const Str& jsonText, int64_t timeMS);
  // Forwards text and custom messages to `sessionId`; other kinds are not
  // forwarded.
  void TransferMessage(const Str& sessionId, const CommonLang::Ref<Message>& message, int64_t timeMS);
  void TransferMsg(const CommonLang::Ref<Message>& /*message*/) {}
  // Looks the leader up and, when found, writes the leader-changed line
  // into the union channel.
  void UnionRecallLeader(int64_t leaderGameUserId);
  void UnionRecallLeaderByOther(int64_t /*fromGameUserId*/, int64_t /*leaderGameUserId*/) {}
  static Str GetCustomSimpleDesc(const Str& content);
  // The one-line summary the chat core writes for a channel's last message.
  static Str GetMessageSimpleDesc(int32_t messageType, const Str& content);

  // --- friends and applications
  DBEntityList<IMUserEntity> GetAllFriend();
  CommonLang::Ref<ApplicationEntity> GetApplication(int64_t applicationID);
  void GetAllApplication(std::function<void(const DBEntityList<IMUserEntity>&)> callback);
  CommonLang::Ref<ApplicationEntity> GetApplicationByUserID(int64_t userID);
  void RequestApplyApplication(const DBEntityList<ApplicationEntity>& applications, std::function<void()> callBack);
  void RequestRefuseApplication(const DBEntityList<ApplicationEntity>& applications, std::function<void()> callBack);
  static void CheckFriendByGameUserId(int64_t gameUserId, std::function<void(bool)> callback);
  static void CheckFriendByImUserId(int64_t imUserId, std::function<void(bool)> callback);
  static void AppendFriendByImUserId(int64_t imUserId, std::function<void()> callback);
  static void AppendFriendByGameUserId(int64_t gameUserId, std::function<void()> callback);
  static void DeleteFriendByImUserId(int64_t imUserId, std::function<void()> callback);
  static void DeleteFriendByGameUserId(int64_t gameUserId, std::function<void()> callback);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnLoginSuccess();
  // Marks the login started last as failed; logs `reason` once a login.
  void OnLoginFailed(const char* reason);
  void OnReceivedNewMessage(const Str& sessionId, const DBEntityList<Message>& messages);
  void OnChannelAppend(const CommonLang::Ref<IMChannelEntity>& entity);
  // The member of a private channel that is not `self`: the second when
  // the first is `self`, else the first; 0 when there is none.
  static int64_t OtherMemberOf(const IMChannelEntity& channel, int64_t self);
  // The system line of a private channel whose other member is a friend.
  void AnnounceFriendChannel(const IMChannelEntity& channel);
  // Sends a profile request and, on success, applies `change` to the
  // stored own profile.
  template <class TReq, class TRep>
  void SendProfileChange(const TReq& request, std::function<void(IMGameUserInfo&)> change);

  static inline GameIMChat* instance = nullptr;

  mutable std::mutex mEventLock;  // guards imEventList
  std::deque<CommonLang::Ref<EventBase>> imEventList;  // oldest first
  bool mLoginFailed = false;
  bool mLoginPending = false;
  float mLoginStartTime = 0;
  std::shared_ptr<IChatClientHooks> mHooks;
};
