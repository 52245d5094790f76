#pragma once

// Chat events: everything the chat core tells the game-side chat client
// travels as one record on one queue. Producers on any thread append with
// CallEvent; the chat thread drains the queue once per pass with Update and
// hands each record to the one registered callback.
//
// Threading: CallEvent from any thread; Update from the chat thread only.
// The queue lock is held for a whole delivery, so the callback runs inside
// it and must stay short (an append to a list of its own). The lock is
// re-entrant: a record raised by the callback joins the batch being
// delivered.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class Message;
class IMChannelEntity;
class IMUserEntity;
class ApplicationEntity;

enum class IMEventType : int32_t {
  EventLoginSuccess = 0,
  EventLoginFailed = 1,
  EventChannelLoadAll = 100,
  EventChannelMessagesLoad = 101,
  EventGetUserInfo = 102,
  EventChannelAppend = 200,
  EventChannelRemove = 201,
  EventChannelUpdate = 202,
  EventMessagesSendSuccess = 300,
  EventMessagesSendFailed = 301,
  EventMessagesReceivedNew = 302,
  EventMessagesReceivedOffline = 303,
  EventMessagesUpdate = 304,
  EventGetChannelMembers = 400,
  EventFriendApplication = 401,
  EventAppendFriend = 402,
  EventRemoveFriend = 403,
  EventPagePrevious = 500,
  EventPageNext = 501,
  EventMessageJumpTo = 502,
  EventUploadState = 503,
  EventUploadProgress = 504,
  EventUploadSuccess = 505,
  EventUploadFailed = 506,
  EventDownloadState = 700,
  EventDownloadProgress = 701,
  EventDownloadSuccess = 702,
  EventDownloadFailed = 703,
  EventError = 9999,
};

// Carried by the error event; only LOGIN_ERROR is raised.
enum class IMErrorCode : int32_t {
  NO_ERROR = 0,
  CONNECT_ERROR = 4096,
  LOGIN_ERROR = 8192,
  ADD_FRIEND_ERROR = 12288,
};

// The base of every event record. The tag and the per-event callback are
// part of the vocabulary; the chat flows leave them unset.
class EventBase : public CommonLang::Object {
 public:
  using CallBack = std::function<void(const CommonLang::Ref<EventBase>&)>;

  IMEventType eventType = IMEventType::EventLoginSuccess;
  CommonLang::Str tag;
  CallBack callBack;

  void setEvent(IMEventType type, CommonLang::Str eventTag, CallBack eventCallBack);
  // Calls callBack with `eventBase` when one is set.
  void invoke(const CommonLang::Ref<EventBase>& eventBase) const;
};

// Holder of the record classes; no members of its own.
class IMEventInfo {
 public:
  template <class Record, IMEventType kType>
  class Of : public EventBase {
   public:
    static constexpr IMEventType kEventType = kType;
    // A record with its type stamped, `eventTag` and `eventCallBack` set
    // and its payload empty.
    static CommonLang::Ref<Record> Create(CommonLang::Str eventTag, CallBack eventCallBack) {
      auto record = CommonLang::New<Record>();
      record->setEvent(kType, std::move(eventTag), std::move(eventCallBack));
      return record;
    }

   protected:
    static CommonLang::Ref<Record> Stamped() {
      auto record = CommonLang::New<Record>();
      record->eventType = kType;
      return record;
    }
  };

  template <class T>
  using ListOf = CommonLang::Ref<CommonLang::List<CommonLang::Ref<T>>>;

  class EventLoginSuccess : public Of<EventLoginSuccess, IMEventType::EventLoginSuccess> {
   public:
    using Of::Create;
    static CommonLang::Ref<EventLoginSuccess> Create();
  };

  class EventLoadAllChatSession : public Of<EventLoadAllChatSession, IMEventType::EventChannelLoadAll> {
   public:
    ListOf<IMChannelEntity> sessionList;
    using Of::Create;
    static CommonLang::Ref<EventLoadAllChatSession> Create(ListOf<IMChannelEntity> sessionList);
  };

  // `messageList` is a copy of the given list, so a loader that goes on
  // changing its own list never changes what the receiver reads.
  class EventLoadSessionMessages : public Of<EventLoadSessionMessages, IMEventType::EventChannelMessagesLoad> {
   public:
    CommonLang::Str sessionId;
    ListOf<Message> messageList;
    int32_t index = 0;
    using Of::Create;
    static CommonLang::Ref<EventLoadSessionMessages> Create(CommonLang::Str sessionId,
                                                            const ListOf<Message>& messageList, int32_t index);
  };

  class EventGetUsersInfo : public Of<EventGetUsersInfo, IMEventType::EventGetUserInfo> {
   public:
    ListOf<IMUserEntity> list;
    using Of::Create;
    static CommonLang::Ref<EventGetUsersInfo> Create(ListOf<IMUserEntity> list);
  };

  class EventAddChatSession : public Of<EventAddChatSession, IMEventType::EventChannelAppend> {
   public:
    CommonLang::Ref<IMChannelEntity> sessionEntity;
    using Of::Create;
    static CommonLang::Ref<EventAddChatSession> Create(CommonLang::Ref<IMChannelEntity> sessionEntity);
  };

  class EventDelChatSession : public Of<EventDelChatSession, IMEventType::EventChannelRemove> {
   public:
    CommonLang::Str channelId;
    using Of::Create;
    static CommonLang::Ref<EventDelChatSession> Create(CommonLang::Str channelId);
  };

  class EventUpdateChatSession : public Of<EventUpdateChatSession, IMEventType::EventChannelUpdate> {
   public:
    CommonLang::Ref<IMChannelEntity> sessionEntity;
    bool needSort = false;
    using Of::Create;
    static CommonLang::Ref<EventUpdateChatSession> Create(CommonLang::Ref<IMChannelEntity> sessionEntity,
                                                          bool needSort);
  };

  class EventSendMessageSuccess : public Of<EventSendMessageSuccess, IMEventType::EventMessagesSendSuccess> {
   public:
    CommonLang::Str sessionId;
    CommonLang::Ref<Message> message;
    using Of::Create;
    static CommonLang::Ref<EventSendMessageSuccess> Create(CommonLang::Str sessionId,
                                                           CommonLang::Ref<Message> message);
  };

  class EventSendMessageFailed : public Of<EventSendMessageFailed, IMEventType::EventMessagesSendFailed> {
   public:
    CommonLang::Ref<Message> message;
    using Of::Create;
    static CommonLang::Ref<EventSendMessageFailed> Create(CommonLang::Ref<Message> message);
  };

  class EventReceivedNewMessage : public Of<EventReceivedNewMessage, IMEventType::EventMessagesReceivedNew> {
   public:
    CommonLang::Str sessionId;
    ListOf<Message> messages;
    using Of::Create;
    static CommonLang::Ref<EventReceivedNewMessage> Create(CommonLang::Str sessionId, ListOf<Message> messages);
  };

  // The session id is the message's own.
  class EventUpdateMessage : public Of<EventUpdateMessage, IMEventType::EventMessagesUpdate> {
   public:
    CommonLang::Str sessionId;
    CommonLang::Ref<Message> message;
    using Of::Create;
    static CommonLang::Ref<EventUpdateMessage> Create(CommonLang::Ref<Message> message);
  };

  class EventGetChannelMembers : public Of<EventGetChannelMembers, IMEventType::EventGetChannelMembers> {
   public:
    CommonLang::Str sessionId;
    ListOf<IMUserEntity> userList;
    using Of::Create;
    static CommonLang::Ref<EventGetChannelMembers> Create(CommonLang::Str sessionId, ListOf<IMUserEntity> userList);
  };

  class EventNewApplication : public Of<EventNewApplication, IMEventType::EventFriendApplication> {
   public:
    CommonLang::Ref<ApplicationEntity> applicationEntity;
    using Of::Create;
    static CommonLang::Ref<EventNewApplication> Create(CommonLang::Ref<ApplicationEntity> applicationEntity);
  };

  class EventAddNewFriend : public Of<EventAddNewFriend, IMEventType::EventAppendFriend> {
   public:
    CommonLang::Ref<IMUserEntity> userEntity;
    using Of::Create;
    static CommonLang::Ref<EventAddNewFriend> Create(CommonLang::Ref<IMUserEntity> userEntity);
  };

  class EventRemoveFriend : public Of<EventRemoveFriend, IMEventType::EventRemoveFriend> {
   public:
    CommonLang::Ref<IMUserEntity> userEntity;
    using Of::Create;
    static CommonLang::Ref<EventRemoveFriend> Create(CommonLang::Ref<IMUserEntity> userEntity);
  };

  class EventPreviousPage : public Of<EventPreviousPage, IMEventType::EventPagePrevious> {
   public:
    CommonLang::Str sessionId;
    ListOf<Message> messageList;
    int32_t index = 0;
    using Of::Create;
    static CommonLang::Ref<EventPreviousPage> Create(CommonLang::Str sessionId, ListOf<Message> messageList,
                                                     int32_t index);
  };

  class EventNextPage : public Of<EventNextPage, IMEventType::EventPageNext> {
   public:
    CommonLang::Str sessionId;
    ListOf<Message> messageList;
    int32_t index = 0;
    using Of::Create;
    static CommonLang::Ref<EventNextPage> Create(CommonLang::Str sessionId, ListOf<Message> messageList,
                                                 int32_t index);
  };

  class EventError : public Of<EventError, IMEventType::EventError> {
   public:
    IMErrorCode errorCode = IMErrorCode::NO_ERROR;
    using Of::Create;
    static CommonLang::Ref<EventError> Create(IMErrorCode errorCode);
  };
};

class IMEventManager {
 public:
  using IMEventCallBack = EventBase::CallBack;

  // The single manager, made on first use (safe from any thread); it lives
  // for the whole process.
  static IMEventManager& GetInstance();

  // Makes `eventCallBack` the one registered callback, replacing any
  // earlier one; an empty one unsets it.
  void RegistIMEvent(IMEventCallBack eventCallBack);
  // Appends `eventBase` at the end of the queue; never delivers.
  void CallEvent(CommonLang::Ref<EventBase> eventBase);
  // Delivers the whole queue, oldest first, to the registered callback
  // (records are dropped when none is set), with the queue lock held. A
  // failure thrown by the callback loses that record, leaves the later ones
  // queued for the next pass and is rethrown to the caller.
  void Update();

  // Records waiting for delivery.
  size_t QueuedCount() const;
  // Empties the queue and unsets the callback.
  void ResetForTests();

 private:
  IMEventManager() = default;

  std::deque<CommonLang::Ref<EventBase>> eventList;  // oldest first
  mutable std::recursive_mutex mLock;                // guards eventList and imEventCallback
  IMEventCallBack imEventCallback;
};
