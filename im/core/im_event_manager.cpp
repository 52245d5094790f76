#include "im/core/im_event_manager.h"

#include <utility>

#include "im/core/message.h"

using CommonLang::Ref;
using CommonLang::Str;

void EventBase::setEvent(IMEventType type, Str eventTag, CallBack eventCallBack) {
  eventType = type;
  tag = std::move(eventTag);
  callBack = std::move(eventCallBack);
}

void EventBase::invoke(const Ref<EventBase>& eventBase) const {
  if (callBack) callBack(eventBase);
}

Ref<IMEventInfo::EventLoginSuccess> IMEventInfo::EventLoginSuccess::Create() { return Stamped(); }

Ref<IMEventInfo::EventLoadAllChatSession> IMEventInfo::EventLoadAllChatSession::Create(
    ListOf<IMChannelEntity> sessionList) {
  auto record = Stamped();
  record->sessionList = std::move(sessionList);
  return record;
}

Ref<IMEventInfo::EventLoadSessionMessages> IMEventInfo::EventLoadSessionMessages::Create(
    Str sessionId, const ListOf<Message>& messageList, int32_t index) {
  auto record = Stamped();
  record->sessionId = std::move(sessionId);
  if (messageList) record->messageList = CommonLang::New<CommonLang::List<Ref<Message>>>(*messageList);
  record->index = index;
  return record;
}

Ref<IMEventInfo::EventGetUsersInfo> IMEventInfo::EventGetUsersInfo::Create(ListOf<IMUserEntity> list) {
  auto record = Stamped();
  record->list = std::move(list);
  return record;
}

Ref<IMEventInfo::EventAddChatSession> IMEventInfo::EventAddChatSession::Create(
    Ref<IMChannelEntity> sessionEntity) {
  auto record = Stamped();
  record->sessionEntity = std::move(sessionEntity);
  return record;
}

Ref<IMEventInfo::EventDelChatSession> IMEventInfo::EventDelChatSession::Create(Str channelId) {
  auto record = Stamped();
  record->channelId = std::move(channelId);
  return record;
}

Ref<IMEventInfo::EventUpdateChatSession> IMEventInfo::EventUpdateChatSession::Create(
    Ref<IMChannelEntity> sessionEntity, bool needSort) {
  auto record = Stamped();
  record->sessionEntity = std::move(sessionEntity);
  record->needSort = needSort;
  return record;
}

Ref<IMEventInfo::EventSendMessageSuccess> IMEventInfo::EventSendMessageSuccess::Create(Str sessionId,
                                                                                       Ref<Message> message) {
  auto record = Stamped();
  record->sessionId = std::move(sessionId);
  record->message = std::move(message);
  return record;
}

Ref<IMEventInfo::EventSendMessageFailed> IMEventInfo::EventSendMessageFailed::Create(Ref<Message> message) {
  auto record = Stamped();
  record->message = std::move(message);
  return record;
}

Ref<IMEventInfo::EventReceivedNewMessage> IMEventInfo::EventReceivedNewMessage::Create(
    Str sessionId, ListOf<Message> messages) {
  auto record = Stamped();
  record->sessionId = std::move(sessionId);
  record->messages = std::move(messages);
  return record;
}

Ref<IMEventInfo::EventUpdateMessage> IMEventInfo::EventUpdateMessage::Create(Ref<Message> message) {
  auto record = Stamped();
  if (message) record->sessionId = message->channelId;
  record->message = std::move(message);
  return record;
}

Ref<IMEventInfo::EventGetChannelMembers> IMEventInfo::EventGetChannelMembers::Create(
    Str sessionId, ListOf<IMUserEntity> userList) {
  auto record = Stamped();
  record->sessionId = std::move(sessionId);
  record->userList = std::move(userList);
  return record;
}

Ref<IMEventInfo::EventNewApplication> IMEventInfo::EventNewApplication::Create(
    Ref<ApplicationEntity> applicationEntity) {
  auto record = Stamped();
  record->applicationEntity = std::move(applicationEntity);
  return record;
}

Ref<IMEventInfo::EventAddNewFriend> IMEventInfo::EventAddNewFriend::Create(Ref<IMUserEntity> userEntity) {
  auto record = Stamped();
  record->userEntity = std::move(userEntity);
  return record;
}

Ref<IMEventInfo::EventRemoveFriend> IMEventInfo::EventRemoveFriend::Create(Ref<IMUserEntity> userEntity) {
  auto record = Stamped();
  record->userEntity = std::move(userEntity);
  return record;
}

Ref<IMEventInfo::EventPreviousPage> IMEventInfo::EventPreviousPage::Create(Str sessionId,
                                                                           ListOf<Message> messageList,
                                                                           int32_t index) {
  auto record = Stamped();
  record->sessionId = std::move(sessionId);
  record->messageList = std::move(messageList);
  record->index = index;
  return record;
}

Ref<IMEventInfo::EventNextPage> IMEventInfo::EventNextPage::Create(Str sessionId, ListOf<Message> messageList,
                                                                   int32_t index) {
  auto record = Stamped();
  record->sessionId = std::move(sessionId);
  record->messageList = std::move(messageList);
  record->index = index;
  return record;
}

Ref<IMEventInfo::EventError> IMEventInfo::EventError::Create(IMErrorCode errorCode) {
  auto record = Stamped();
  record->errorCode = errorCode;
  return record;
}

IMEventManager& IMEventManager::GetInstance() {
  static IMEventManager instance;
  return instance;
}

void IMEventManager::RegistIMEvent(IMEventCallBack eventCallBack) {
  std::lock_guard lock(mLock);
  imEventCallback = std::move(eventCallBack);
}

void IMEventManager::CallEvent(Ref<EventBase> eventBase) {
  std::lock_guard lock(mLock);
  eventList.push_back(std::move(eventBase));
}

void IMEventManager::Update() {
  std::lock_guard lock(mLock);
  while (!eventList.empty()) {
    Ref<EventBase> record = std::move(eventList.front());
    eventList.pop_front();
    // A copy, so a callback that registers another one stays alive while it runs.
    const IMEventCallBack callback = imEventCallback;
    if (callback) callback(record);
  }
}

size_t IMEventManager::QueuedCount() const {
  std::lock_guard lock(mLock);
  return eventList.size();
}

void IMEventManager::ResetForTests() {
  std::lock_guard lock(mLock);
  eventList.clear();
  imEventCallback = nullptr;
}
