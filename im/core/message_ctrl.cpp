/*
 * Moves messages between the connection, the store and the event listeners. Pushed messages go
 * from NotifyReceiveMessage through Deliver to Record, which stores and announces them; those
 * lacking a session go to a shared wait list that OnSessionStored empties back into Deliver. Sends
 * get their outcome through MarkSent, which updates the row SendAndRecord made beforehand. Offline
 * fetching loops between GetOfflineMsgs, HandleOfflineReply and getOfflineCallback until a reply
 * holds nothing new.
 */
#include "im/core/message_ctrl.h"

#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game_utils/fun.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

constexpr int32_t kFriendChannel = 3;
constexpr int32_t kHiddenSession = 1;
constexpr int32_t kTimeWord = 5;

// Outcome of Record, which decides the follow-up in Deliver: Stored and Duplicate are
// acknowledged, NoSession may wait, Failed gets neither. NoSession also covers a null message and
// a closed store.
enum class Recorded { Stored, Duplicate, NoSession, Failed };

// A pushed message waiting for its session, with the chat user it came
// to: a wait never outlives an account switch.
struct Waiting {
  Ref<Message> message;
  int64_t owner = 0;
};

std::deque<Waiting>& WaitList() {
  static std::deque<Waiting> list;
  return list;
}

void RaiseReceived(const Ref<Message>& divider, const Ref<Message>& message) {
  auto messages = New<List<Ref<Message>>>();
  if (divider) messages->Add(divider);
  messages->Add(message);
  IMEventManager::GetInstance().CallEvent(
      IMEventInfo::EventReceivedNewMessage::Create(message->channelId, std::move(messages)));
}

// Runs one write of the receive road. The store only logs a failed
// write, so the connection's change count tells whether it happened.
template <class Write>
void MustWrite(DBManager& store, const char* what, Write&& write) {
  // The count is cumulative for the connection, so only a difference matters: 120 before and 120
  // after means no row was written, and the throw makes Record abandon its transaction.
  const sqlite3_int64 before = sqlite3_total_changes64(store.Connection());
  write();
  if (sqlite3_total_changes64(store.Connection()) == before) throw DBException(std::string(what) + " was not stored");
}

// The receive road. Everything it writes is one transaction, so a failed
// write leaves nothing behind (no divider without its message, no message
// without its session update); the events follow the commit.
Recorded Record(const Ref<Message>& message, int32_t status) {
  const Ref<DBManager> store = DBManager::GetInstance();
  // A closed store is reported as NoSession too; Deliver asks Connecting again to tell the two
  // apart.
  if (!message || !store->Connecting()) return Recorded::NoSession;
  Ref<IMChannelEntity> session;
  Ref<Message> divider;
  try {
    DBTransaction transaction(*store);
    session = IMChannelCtrl::FromDBGetChannelEntity(message->channelId);
    if (!session) return Recorded::NoSession;
    const int32_t previousStatus = message->status;
    // Set before the save so that the stored row carries it; a duplicate gets its former status
    // back, leaving the caller's object as it came.
    message->status = status;
    // The save tells whether the id was stored before; the rollback then
    // puts the stored copy back. Stored first, the duplicate check costs
    // no statement of its own; the divider's earlier time keeps the order.
    bool storedBefore = false;
    MustWrite(*store, "the message", [&] { storedBefore = store->SaveOrUpdateMessage(message); });
    if (storedBefore) {
      message->status = previousStatus;
      return Recorded::Duplicate;
    }
    if (message->messageType == Message::TYPE_TEXT && session->channelType == kFriendChannel &&
        session->clearStatus == kHiddenSession) {
      session->clearStatus = 0;  // a hidden friend session shows again; saved with the update below
    }
    if (message->messageType != Message::TYPE_SYSTEM) {
      MustWrite(*store, "the time divider", [&] {
        divider = IMSDKCenter::Instance().AppendSystemMessage(message->channelId, IMSDKCenter::CurrentIMUserId(), 0,
                                                              message->messageTime - 1, kTimeWord);
      });
    }
    // The session update of IMChannelCtrl::ReceiveMessage, on the session
    // this step has read, with its event held back until the commit.
    session->ReceiveMessage(*message);
    MustWrite(*store, "the session", [&] { store->ReplaceIMSession(session); });
    // Commit is inside the try, so its failure also ends as Failed and no event announces rows
    // that were not kept.
    transaction.Commit();
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("MessageCtrl: recording message "), message->messageId.str(), std::string(e.what()));
    return Recorded::Failed;
  }
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventUpdateChatSession::Create(session, false));
  RaiseReceived(divider, message);
  return Recorded::Stored;
}

void Wait(const Ref<Message>& message) {
  auto& list = WaitList();
  const int64_t self = IMSDKCenter::CurrentIMUserId();
  // What waited for another chat user's sessions can never be let in.
  std::erase_if(list, [self](const Waiting& w) { return w.owner != self; });
  // The same message may be pushed again while it waits; a second entry would use up room and be
  // delivered twice.
  for (const Waiting& w : list) {
    if (w.message->messageId == message->messageId) return;
  }
  // The size is checked before adding, so the list never exceeds the limit: with 500 waiting, the
  // front one goes and the new one becomes the 500th.
  if (list.size() >= MessageCtrl::kMaxWaitingMessages) {
    Fun::LogErr(std::string("MessageCtrl: too many messages wait for their session; dropped "),
                list.front().message->messageId.str());
    list.pop_front();
  }
  list.push_back({message, self});
}

// Records a pushed message and acknowledges it once it is stored (or was
// stored before); a message without its session waits for it.
void Deliver(const Ref<Message>& message) {
  // A duplicate is acknowledged again because its row is already in the store. A failed write is
  // not, and the message is not queued either.
  switch (Record(message, Message::STATUS_SUCCESS)) {
    case Recorded::Stored:
    case Recorded::Duplicate:
      MessageCtrl::SendAck(message->messageId);
      break;
    case Recorded::NoSession:
      if (DBManager::GetInstance()->Connecting()) Wait(message);
      break;
    case Recorded::Failed:
      break;
  }
}

// Writes the send outcome into the stored copy, when there is one, and
// raises 300 or 301.
void MarkSent(const Ref<Message>& message, int32_t status) {
  // The caller's object gets the status first, so it is set even when the store is closed or the
  // update fails; the event is raised in those cases as well.
  message->status = status;
  const Ref<DBManager> store = DBManager::GetInstance();
  if (store->Connecting()) {
    try {
      DBTransaction transaction(*store);
      // The row is read back and only its status changed, so the caller's possibly altered object
      // does not overwrite the other stored fields. A message that was never recorded is not added
      // here.
      if (const Ref<Message> stored = store->GetMessage(message->messageId)) {
        stored->status = status;
        store->SaveOrUpdateMessage(stored);
      }
      transaction.Commit();
    } catch (const std::exception& e) {
      Fun::LogErr(std::string("MessageCtrl: send state of "), message->messageId.str(), std::string(e.what()));
    }
  }
  if (status == Message::STATUS_SUCCESS) {
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventSendMessageSuccess::Create(message->channelId, message));
  } else {
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventSendMessageFailed::Create(message));
  }
}

// Counterpart of Message::Create for outgoing messages. The enum fields are plain integers in
// Message and are cast back; an absent mention list is sent as an empty one.
void FillRequest(const Message& m, impb::IMMessage& out) {
  out.set_messageid(m.messageId.str());
  out.set_messagetype(static_cast<impb::ChatMessageType>(m.messageType));
  out.set_from(m.fromUid);
  out.set_content(m.content.str());
  out.set_channelid(m.channelId.str());
  out.set_messagetime(m.messageTime);
  if (m.aitList) {
    for (int64_t uid : *m.aitList) out.add_aitlist(uid);
  }
  out.set_operatemessageid(m.flagMsgId.str());
  out.set_operatoruid(m.operatorUid);
  out.set_targetuid(m.targetUid);
  out.set_systemwordtype(static_cast<impb::SystemMessageType>(m.systemWordType));
  out.set_expanduserinfo(m.GameUserInfo.str());
}

// An error reply or a closed store returns before the handler runs, which ends a fetch driven by
// getOfflineCallback without its completion.
void HandleOfflineReply(const impb::IMOfflineMessageRep& rep, const MessageCtrl::OfflineCountHandler& handler) {
  if (rep.err() != 0) {
    IMSDKCenter::InvokeErrorCode(static_cast<int32_t>(rep.err()));
    return;
  }
  const Ref<DBManager> store = DBManager::GetInstance();
  if (!store->Connecting()) return;
  auto sessions = New<MessageCtrl::SessionMessageMap>();
  // Repeats within one reply are not in the store yet, so this set catches them: ids A, A, B with
  // B already stored give a fresh count of 1.
  std::unordered_set<std::string> seen;
  int32_t fresh = 0;
  for (const impb::IMMessage& m : rep.messagelist()) {
    Ref<Message> message = Message::Create(m);
    if (message->channelId.IsNull()) continue;
    // A round takes only what was not stored before: a server that hands
    // the same messages out again can neither keep the fetch going nor
    // count them unread twice.
    if (!seen.insert(message->messageId.str()).second || store->GetMessage(message->messageId)) continue;
    ++fresh;
    DBEntityList<Message> list;
    if (!sessions->TryGetValue(message->channelId, list)) {
      list = New<List<Ref<Message>>>();
      sessions->Add(message->channelId, list);
    }
    list->Add(std::move(message));
  }
  // Stored before the handler runs: the handler may request the next round, whose store check must
  // find these rows.
  MessageCtrl::ReceiveOfflineMessage(sessions);
  if (handler) handler(fresh);
}

}  // namespace

void MessageCtrl::SendMessage(const Ref<Message>& message, Action completion) {
  if (!message) return;
  impb::IMSendMessageReq request;
  request.set_imuserid(IMSDKCenter::CurrentIMUserId());
  FillRequest(*message, *request.mutable_message());
  const Str sentId = message->messageId;
  // The closure keeps the message alive until the reply. The id is copied at send time, because
  // messageId can be changed on the object in between; a reply naming another id marks nothing and
  // runs no completion.
  const bool sent = IMNet::SendBySocket<impb::IMSendMessageRep>(
      request, [message, sentId, completion = std::move(completion)](const impb::IMSendMessageRep& rep) {
        if (rep.err() != 0) {
          IMSDKCenter::InvokeErrorCode(static_cast<int32_t>(rep.err()));
          MarkSent(message, Message::STATUS_SEND_FAILED);
        } else if (rep.messageid() == sentId.str()) {
          MarkSent(message, Message::STATUS_SUCCESS);
          if (completion) completion();
        }
        return true;
      });
  if (!sent) MarkSent(message, Message::STATUS_SEND_FAILED);
}

void MessageCtrl::SendAndRecord(const Ref<Message>& message, Action completion) {
  if (!message) return;
  // Recording comes first so that MarkSent finds a row to update. The result is not consulted: the
  // message is sent even if it could not be recorded.
  Record(message, Message::STATUS_SENDING);
  SendMessage(message, std::move(completion));
}

void MessageCtrl::ReceiveMessage(const Ref<Message>& message) { Record(message, Message::STATUS_SUCCESS); }

void MessageCtrl::OnlyReceiveMessage(const Ref<Message>& message) { ReceiveMessage(message); }

void MessageCtrl::NotifyReceiveMessage(const impb::IMReceiveMessageS2C& push) {
  if (push.msglist_size() == 0 || !DBManager::GetInstance()->Connecting()) return;
  // Pointers are sorted since the push is const; they stay valid while it lives. The stable sort
  // keeps the push order for equal times: 30, 10a, 10b is handled as 10a, 10b, 30.
  std::vector<const impb::IMMessage*> messages;
  messages.reserve(static_cast<size_t>(push.msglist_size()));
  for (const impb::IMMessage& m : push.msglist()) messages.push_back(&m);
  std::stable_sort(messages.begin(), messages.end(),
                   [](const impb::IMMessage* a, const impb::IMMessage* b) { return a->messagetime() < b->messagetime(); });
  // While this id is 0, own-message detection is off, so a push with sender 0 still goes on to
  // Deliver.
  const int64_t self = IMSDKCenter::CurrentIMUserId();
  for (const impb::IMMessage* m : messages) {
    // The player's own message is stored already, by its send.
    if (self != 0 && m->from() == self) {
      SendAck(Str(m->messageid()));
      continue;
    }
    if (m->messagetype() != impb::ChatMessageType_System) {
      IMUserCtrl::UpdateGameUserInfo(m->from(), Str(m->expanduserinfo()));
    }
    Deliver(Message::Create(*m));
  }
}

void MessageCtrl::SendAck(const Str& messageId) {
  impb::IMMessageACKReq request;
  request.set_messageid(messageId.str());
  IMNet::SendBySocket<impb::IMMessageACKRep>(request);
}

void MessageCtrl::SendAck(const Ref<List<Str>>&) {}

void MessageCtrl::RequestOfflineMessages(Action completion) {
  getOfflineMsgOverCallback = std::move(completion);
  GetOfflineMsgs(&MessageCtrl::getOfflineCallback);
}

void MessageCtrl::GetOfflineMsgs(OfflineCountHandler handler) {
  impb::IMOfflineMessageReq request;  // the server knows the user by the connection
  const bool sent = IMNet::SendBySocket<impb::IMOfflineMessageRep>(
      request, [handler = std::move(handler)](const impb::IMOfflineMessageRep& rep) {
        HandleOfflineReply(rep, handler);
        return true;
      });
  if (!sent) Fun::LogErr(std::string("MessageCtrl: the offline request was dropped"));
}

void MessageCtrl::getOfflineCallback(int32_t count) {
  // Replies of 20, 5 and 0 new messages make three requests in all; the last one runs the
  // completion.
  if (count != 0) {
    GetOfflineMsgs(&MessageCtrl::getOfflineCallback);
  } else if (getOfflineMsgOverCallback) {
    getOfflineMsgOverCallback();
  }
}

void MessageCtrl::ReceiveOfflineMessage(const Ref<SessionMessageMap>& sessionMessages) {
  if (!sessionMessages || sessionMessages->Count() == 0) return;
  const Ref<DBManager> store = DBManager::GetInstance();
  for (const auto& entry : *sessionMessages) {
    const DBEntityList<Message>& list = entry.Value;
    if (!list || list->Count() == 0) continue;
    for (const Ref<Message>& m : *list) m->status = Message::STATUS_SUCCESS;
    // The session takes its newest message from the head of the list.
    auto newestFirst = New<List<Ref<Message>>>(*list);
    // Sorts a copy, leaving the caller's list order for the save: 10, 30, 20 becomes 30, 20, 10.
    // Comparing avoids squeezing a 64-bit time difference into an int.
    newestFirst->Sort([](const Ref<Message>& a, const Ref<Message>& b) {
      return a->messageTime > b->messageTime ? -1 : (a->messageTime < b->messageTime ? 1 : 0);
    });
    try {
      // One transaction per session: a failure is logged and undoes this session only, and the
      // loop goes on with the next.
      DBTransaction transaction(*store);
      if (store->SaveMoreMessage(list) <= 0) throw DBException("the offline messages were not stored");
      IMChannelCtrl::ReceiveOfflineMessages(entry.Key, newestFirst);
      transaction.Commit();
    } catch (const std::exception& e) {
      Fun::LogErr(std::string("MessageCtrl: offline messages of "), entry.Key.str(), std::string(e.what()));
    }
  }
}

Ref<Message> MessageCtrl::GetMessage(const Str& messageId) { return DBManager::GetInstance()->GetMessage(messageId); }

void MessageCtrl::UpdateMessage(const Ref<Message>& message) { DBManager::GetInstance()->SaveOrUpdateMessage(message); }

void MessageCtrl::DeleteChannelMessages(const Str& sessionId) {
  if (sessionId.IsNullOrEmpty()) return;
  DBManager::GetInstance()->DeleteChannelAllMessages(sessionId);
}

void MessageCtrl::DeleteAllMessages() { DBManager::GetInstance()->DeleteAllMessages(); }

DBEntityList<Message> MessageCtrl::getSessionMessagesBeforeTime(const Str& sessionId, int64_t time, int32_t count) {
  // The 0 is the row offset, the place where MessageManager passes its own; here paging goes by
  // the time bound alone.
  return DBManager::GetInstance()->getSessionChatMessagesBeforeTime(sessionId, time, 0, count);
}

DBEntityList<Message> MessageCtrl::getSessionMessagesAfterTime(const Str& sessionId, int64_t time, int32_t count) {
  return DBManager::GetInstance()->getSessionChatMessagesAfterTime(sessionId, time, 0, count);
}

void MessageCtrl::SendLocalMessage(const Str&, const Ref<Message>&) {}

void MessageCtrl::FindMessages(int64_t, int64_t, int32_t) {}

void MessageCtrl::OnSessionStored(const Str& sessionId) {
  auto& list = WaitList();
  if (list.empty()) return;
  // Entries are moved out first: Deliver may call Wait, which changes this same list and would
  // invalidate the iterator.
  std::vector<Waiting> ready;
  for (auto it = list.begin(); it != list.end();) {
    if (it->message->channelId == sessionId) {
      ready.push_back(std::move(*it));
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  const int64_t self = IMSDKCenter::CurrentIMUserId();
  for (const Waiting& w : ready) {
    // A message kept for another chat user is dropped here, as it has already left the list.
    if (w.owner == self) Deliver(w.message);
  }
}

size_t MessageCtrl::WaitingCount() { return WaitList().size(); }

void MessageCtrl::ResetForTests() {
  getOfflineMsgOverCallback = {};
  WaitList().clear();
}
