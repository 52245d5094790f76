#pragma once

// IMSDKCenter: the single entry into the chat core and the local mail
// store. It owns the chat thread, logs in, forwards to the controllers and
// builds the messages the player sends or the client shows locally.
//
// Lifecycle: Instance makes the facade (and starts its chat thread) on
// first use; Outer returns to "not logged in" and closes the store; Destroy
// stops and joins the chat thread, drops the facade and closes the store.
// The error-code handler is class-wide and outlives a facade.
//
// Threading: main thread only, except CurrentIMUserId and InvokeErrorCode,
// which any thread may call.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/core/im_event_manager.h"
#include "im/store/data_base.h"

class IMSDKThread;
class IMUserEntity;
class IMChannelEntity;
class Message;
class MailEntity;
class ApplicationEntity;
class SessionMessages;

class IMSDKCenter {
 public:
  using Str = CommonLang::Str;
  using Action = std::function<void()>;
  // Receives a chat server error code (the impb::ErrorCode number).
  using HandlerInvokeErrorCode = std::function<void(int32_t errorCode)>;
  // (message type, content) -> the one-line summary of a message.
  using GetMessageSimpleDesc = std::function<Str(int32_t messageType, const Str& content)>;
  using ReturnIMUserEntityHandler = std::function<void(const CommonLang::Ref<IMUserEntity>&)>;
  using UsersHandler = std::function<void(const DBEntityList<IMUserEntity>&)>;

  ~IMSDKCenter();
  IMSDKCenter(const IMSDKCenter&) = delete;
  IMSDKCenter& operator=(const IMSDKCenter&) = delete;

  // --- lifecycle and settings
  // The facade, made (with a new chat thread) on first use.
  static IMSDKCenter& Instance();
  // The facade, or null when none has been made since the last Destroy.
  static IMSDKCenter* Existing();
  // Stops and joins the chat thread, drops the facade and closes the store.
  static void Destroy();
  // Clears LoginedUserId, closes the store and forgets the chat user's
  // folders; the facade and its thread stay.
  static void Outer();
  // Puts the class-wide state back: no facade, no error handler. Facades
  // made afterwards leave their chat thread unstarted (tests run passes
  // with RunPass) until ThreadStartsForTests(true).
  static void ResetForTests();
  static void ThreadStartsForTests(bool starts);

  void SetAppKey(const Str& appkey) { AppKey = appkey; }
  void SetAddress(const Str& ip, int32_t port) {
    ServerIP = ip;
    ServerPort = port;
  }
  // Makes `userEntity` the chat user: forgets the open sessions and page
  // loaders, points the file folders at its chat user id, opens its store
  // and saves it as a known user. Connects the store and the records to
  // this facade.
  void InitIMUser(const CommonLang::Ref<IMUserEntity>& userEntity);
  // Makes `eventCallBack` the one callback of the chat event queue.
  static void RegistIMEvent(IMEventManager::IMEventCallBack eventCallBack);

  // --- errors and the chat user
  // Hands `err` to InvokeErrorCodeHandler when one is set.
  static void InvokeErrorCode(int32_t err);
  // The logged-in chat user id; 0 without a facade or a chat user.
  static int64_t CurrentIMUserId();

  // --- login and pushes
  // Closes the store, then logs in; `callback` (may be empty) runs after
  // the login-success event has been queued.
  void LoginServer(int64_t userId, const Str& gameUserInfo, Action callback);
  void LoginServer(int64_t userId, const Str& gameUserInfo);
  // Clears LoginedUserId; nothing is sent.
  void LogoutServer();
  // Registers the persistent chat push handlers, after the existing ones.
  static void CatchS2C();

  // --- channels and sessions
  void RequestDelectChannel(const Str& channelId, Action callback);
  void RequestExitChannel(const Str& channelId, Action callback);
  DBEntityList<IMChannelEntity> GetAllSessions();
  void OpenSession(const Str& sessionId, bool isRefresh);
  void CloseSession(const Str& sessionId);
  bool HasOpenedSession(const Str& sessionId) const;
  // Fetches the members of a stored session; nothing for an unknown one.
  void GetSessionMembers(const Str& sessionId, UsersHandler callBack);
  void LoadAllSessions();
  void DeleteSession(const Str& sessionId);
  void clearIMSessionUnReadCount(const Str& sessionId);
  CommonLang::Ref<IMChannelEntity> getChatSession(const Str& classify);
  CommonLang::Ref<IMChannelEntity> GetSessionByID(const Str& sessionId);
  // Always null.
  CommonLang::Ref<IMChannelEntity> getChatSessionByMembers(int32_t keyType, const DBIdList& userIdList);
  void TopSession(const Str& sessionId, Action callBack);
  void CancelTopSession(const Str& sessionId, Action callBack);
  void ShieldSession(const Str& sessionId, Action callBack);
  void CancelShieldSession(const Str& sessionId, Action callBack);
  void DisturbSession(const Str& sessionId, Action callBack);
  void CancelDisturbSession(const Str& sessionId, Action callBack);

  // --- message pages (results arrive as chat events)
  void openChatSession(const Str& classify, const Str& sessionId, const Str& messageId, int64_t messageTime);
  void jumpToMessage(const Str& classify, const Str& sessionId, const Str& messageId, int64_t messageTime);
  void prviousPage(const Str& classify, const Str& sessionId);
  void nextPage(const Str& classify, const Str& sessionId);
  DBEntityList<Message> getSessionMessages(const Str& channelId, int64_t time, int32_t count);
  DBEntityList<Message> getSessionMessagesBeforeTime(const Str& channelId, int64_t time, int32_t count);
  DBEntityList<Message> getSessionMessagesAfterTime(const Str& channelId, int64_t time, int32_t count);
  CommonLang::Ref<Message> getMessage(const Str& messageId);
  void RequestOfflineMessages(Action callback);

  // --- sending and local messages
  // Each returns the new message. The sending ones store it as sending
  // and mark it sent or failed by the server's answer.
  CommonLang::Ref<Message> SendTextMessage(const Str& sessionId, int64_t from, const Str& text,
                                           const DBIdList& aitList);
  CommonLang::Ref<Message> SendCustomMessage(const Str& sessionId, int64_t from, const Str& jsonText,
                                             int64_t timeMS);
  CommonLang::Ref<Message> SendMessage(const Str& sessionId, const CommonLang::Ref<Message>& message);
  // `callBack` runs when the server confirms this message id.
  void SendMessage(const CommonLang::Ref<Message>& message, Action callBack);
  CommonLang::Ref<Message> SendLocalTextMessage(const Str& sessionId, int64_t from, const Str& text,
                                                const DBIdList& aitList);
  CommonLang::Ref<Message> SendLocalCustomMessage(const Str& sessionId, int64_t from, const Str& jsonText);
  CommonLang::Ref<Message> SendLocalTextSystemMessage(const Str& sessionId, const Str& content);
  void SendLocalMessage(const CommonLang::Ref<Message>& message);
  // A system message of word type `messageType` saved straight to the
  // store (no session change, no event); null for an empty channel id.
  CommonLang::Ref<Message> AppendSystemMessage(const Str& channelId, int64_t fromUid, int64_t targetUid,
                                               int64_t sendTimeMS, int32_t messageType);

  // --- users and friends
  void RequestGetUsers(const DBIdList& users, UsersHandler callback);
  void RequestAddFriend(int64_t imUserId, Action callback);
  void RequestRemoveFriend(const DBIdList& imUserIdList, Action callBack);
  void RequestAllFriends(UsersHandler callback);
  // Saves a user with only the id and the relation; the name is not kept.
  void AddUser(int64_t userId, const Str& userName, int32_t relation);
  DBEntityList<IMUserEntity> GetAllUsers();
  DBEntityList<IMUserEntity> GetAllFriends();
  // The cached or stored user; when unknown and `isAppendRequests`, queues
  // the id for the chat thread's fetch and answers null.
  CommonLang::Ref<IMUserEntity> GetIMUser(int64_t imUserId, bool isAppendRequests);
  // An empty or null list calls back at once with null.
  void GetIMUsers(const DBIdList& imUserIds, UsersHandler callback);
  // Calls back with the known user at once, else with the fetched one
  // when the answer starts with it; any other answer is dropped.
  void GetIMUserAsync(int64_t imUserId, ReturnIMUserEntityHandler callback);

  // --- mail
  static CommonLang::Ref<MailEntity> CreateMail(int64_t mailId, int64_t receiveTime, int32_t status, int32_t flag,
                                                const Str& content);
  void AppendMail(const CommonLang::Ref<MailEntity>& mailEntity);
  void AppendMails(const DBEntityList<MailEntity>& list);
  void UpdateMail(const CommonLang::Ref<MailEntity>& mailEntity);
  void DeleteMail(int64_t mailId);
  void deleteMails(const DBIdList& list);
  CommonLang::Ref<MailEntity> getMail(int64_t mailId);
  DBEntityList<MailEntity> getAllMails();
  DBEntityList<MailEntity> getMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getUnreadMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getReadedMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getMailsByFlag(int32_t flag, int32_t offset, int32_t count);

  // --- friend applications
  DBEntityList<ApplicationEntity> getApplications(int32_t type);
  DBEntityList<ApplicationEntity> getApplications(int32_t type, int32_t operate);
  CommonLang::Ref<ApplicationEntity> getApplication(int64_t applyId);
  // The same lookup by application id.
  CommonLang::Ref<ApplicationEntity> getApplicationByUserID(int64_t userId);
  // Operate type 0 does nothing (the callback never runs).
  void RequestOperateApplication(const DBEntityList<ApplicationEntity>& applicationEntities, int32_t operateType,
                                 Action callback);

  // --- state
  IMSDKThread& Thread() { return *iMSDKThread; }
  const std::vector<Str>& OpenedSessions() const { return openedSession; }
  // The page loader of `classify`, or null.
  CommonLang::Ref<SessionMessages> SessionLoader(const Str& classify) const;

  static inline HandlerInvokeErrorCode InvokeErrorCodeHandler;

  Str AppKey;
  int32_t ServerPort = 0;
  Str ServerIP;
  CommonLang::Ref<IMUserEntity> IMUser;
  int64_t LoginedUserId = 0;
  GetMessageSimpleDesc GetMessageSimpleDescAction;

 private:
  IMSDKCenter();

  // Points the store, the records and the system messages at this facade.
  static void InstallHooks();

  std::unique_ptr<IMSDKThread> iMSDKThread;
  std::vector<Str> openedSession;  // at most once each, in opening order
  std::map<std::string, CommonLang::Ref<SessionMessages>> openSessionList;
};
