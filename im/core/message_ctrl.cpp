#include "im/core/message_ctrl.h"

#include "im/core/message.h"
#include "im/store/db_manager.h"

using CommonLang::Ref;
using CommonLang::Str;

void MessageCtrl::SendMessage(const Ref<Message>&, Action) {}
void MessageCtrl::SendAndRecord(const Ref<Message>&, Action) {}
void MessageCtrl::ReceiveMessage(const Ref<Message>&) {}
void MessageCtrl::OnlyReceiveMessage(const Ref<Message>& message) { ReceiveMessage(message); }
void MessageCtrl::NotifyReceiveMessage(const impb::IMReceiveMessageS2C&) {}
void MessageCtrl::SendAck(const Str&) {}
void MessageCtrl::SendAck(const Ref<CommonLang::List<Str>>&) {}
void MessageCtrl::RequestOfflineMessages(Action) {}
void MessageCtrl::GetOfflineMsgs(OfflineCountHandler) {}
void MessageCtrl::getOfflineCallback(int32_t) {}
void MessageCtrl::ReceiveOfflineMessage(const Ref<SessionMessageMap>&) {}

Ref<Message> MessageCtrl::GetMessage(const Str& messageId) { return DBManager::GetInstance()->GetMessage(messageId); }

void MessageCtrl::UpdateMessage(const Ref<Message>& message) { DBManager::GetInstance()->SaveOrUpdateMessage(message); }

void MessageCtrl::DeleteChannelMessages(const Str& sessionId) {
  if (sessionId.IsNullOrEmpty()) return;
  DBManager::GetInstance()->DeleteChannelAllMessages(sessionId);
}

void MessageCtrl::DeleteAllMessages() { DBManager::GetInstance()->DeleteAllMessages(); }

DBEntityList<Message> MessageCtrl::getSessionMessagesBeforeTime(const Str& sessionId, int64_t time, int32_t count) {
  return DBManager::GetInstance()->getSessionChatMessagesBeforeTime(sessionId, time, 0, count);
}

DBEntityList<Message> MessageCtrl::getSessionMessagesAfterTime(const Str& sessionId, int64_t time, int32_t count) {
  return DBManager::GetInstance()->getSessionChatMessagesAfterTime(sessionId, time, 0, count);
}

void MessageCtrl::SendLocalMessage(const Str&, const Ref<Message>&) {}
void MessageCtrl::FindMessages(int64_t, int64_t, int32_t) {}
void MessageCtrl::OnSessionStored(const Str&) {}
size_t MessageCtrl::WaitingCount() { return 0; }
void MessageCtrl::ResetForTests() { getOfflineMsgOverCallback = {}; }
