/*
 * Keeps the stored chat sessions in line with the server and tells the rest of the client about
 * changes. Reply and push handlers run inside Guarded; those that change a session load its record
 * from the store, alter it and write it back through SaveOrUpdateSession. Events go through
 * SessionStep, which holds them back while a transaction is running and otherwise raises them at
 * once. RequestAllChannelMessage asks only for sessions already stored, so it belongs after the
 * completion of RequestAllChannel.
 */
#include "im/core/im_channel_ctrl.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/message.h"
#include "im/core/message_ctrl.h"
#include "im/store/db_im_channel.h"
#include "im/store/db_manager.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

constexpr int32_t kCountry = impb::ChannelType_Country;
constexpr int32_t kUnion = impb::ChannelType_Union;
constexpr int32_t kFriend = impb::ChannelType_Friend;

// One store transaction whose chat events wait for its commit, so that a
// step that fails half-way has announced nothing. Main thread only; a step
// inside another hands its events to the outer one.
class SessionStep {
 public:
  // The enclosing step is remembered before this one takes its place, so steps nest like a stack.
  explicit SessionStep(DBManager& db) : mTransaction(db), mOuter(sCurrent) { sCurrent = this; }
  // Also runs when an exception unwinds the step: the queued events are dropped with it, and later
  // ones go to the outer step again.
  ~SessionStep() { sCurrent = mOuter; }
  SessionStep(const SessionStep&) = delete;
  SessionStep& operator=(const SessionStep&) = delete;

  // Commits, then raises the events and reports the sessions that became
  // stored, in the order they happened.
  void Commit() {
    // Must come first: if the commit throws, the loops below are not reached and nothing is
    // announced.
    mTransaction.Commit();
    // The outer step has to be current again before the loops. Otherwise Raise would append to the
    // very list being walked, and the events would never go out. With an outer step they move to
    // its queue; without one they are raised now.
    sCurrent = mOuter;
    for (Ref<EventBase>& e : mEvents) Raise(std::move(e));
    for (const Str& id : mStored) Stored(id);
  }

  // Raises `e` now, or at the commit of the running step.
  static void Raise(Ref<EventBase> e) {
    if (sCurrent != nullptr) {
      sCurrent->mEvents.push_back(std::move(e));
    } else {
      IMEventManager::GetInstance().CallEvent(std::move(e));
    }
  }
  // Lets the messages that waited for session `id` in, now or at the commit.
  static void Stored(const Str& id) {
    if (sCurrent != nullptr) {
      sCurrent->mStored.push_back(id);
    } else {
      MessageCtrl::OnSessionStored(id);
    }
  }

 private:
  DBTransaction mTransaction;
  // Null for the outermost step, the one whose commit really raises the events.
  SessionStep* mOuter;
  std::vector<Ref<EventBase>> mEvents;
  std::vector<Str> mStored;
  static inline thread_local SessionStep* sCurrent = nullptr;
};

DBManager& Store() { return *DBManager::GetInstance(); }
// A reply can arrive after the store was closed, so handlers ask this before they touch a session.
bool StoreOpen() { return DBManager::GetInstance()->Connecting(); }

// Runs a reply or push handler; a failure is logged here instead of
// reaching the game connection's dispatch, which would offer the message
// to the next handler of its type.
template <class Fn>
void Guarded(std::string_view what, Fn&& fn) noexcept {
  // A failure skips the rest of fn but not the code after the Guarded call, so the handlers still
  // return true to the connection.
  try {
    fn();
  } catch (const std::exception& e) {
    Fun::OutputLog(2, std::string(what), " failed: ", std::string(e.what()));
  } catch (...) {
    Fun::OutputLog(2, std::string(what), " failed");
  }
}

// True when the reply's error went to the facade's error hook.
template <class TRep>
bool Failed(const TRep& reply) {
  // Handlers test this before StoreOpen, so a server error is reported even when the store is
  // closed.
  if (reply.err() == 0) return false;
  IMSDKCenter::InvokeErrorCode(static_cast<int32_t>(reply.err()));
  return true;
}

// Deletes the session with its messages through the facade, as one step.
void DeleteWithMessages(const Str& sessionId) { IMSDKCenter::Instance().DeleteSession(sessionId); }
// For callers with no step of their own. Reconcile is already inside one and calls
// DeleteWithMessages directly.
void DeleteWithMessagesStep(const Str& sessionId) {
  SessionStep step(Store());
  DeleteWithMessages(sessionId);
  step.Commit();
}

void SetMembers(IMChannelEntity& session, const impb::ChannelInfo& info) {
  // Starts from a fresh list, so members who left disappear: stored 1, 2, 3 with 2, 4 in the info
  // becomes 2, 4.
  session.members = New<IMChannelEntity::IdList>();
  for (int64_t id : info.channelmembers()) session.addMember(id);
}

void NoteSessionIdOf(const impb::ChannelInfo& info) {
  IChatClientHooks& hooks = ChatClientHooks::Current();
  if (info.channeltype() == kCountry) hooks.SetCountrySessionId(Str(info.channelid()));
  if (info.channeltype() == kUnion) hooks.SetUnionSessionId(Str(info.channelid()));
}

// Brings the store in line with the server's session list: listed
// sessions are refreshed (owner, name, avatar, members) or added, the
// others deleted with their messages.
void Reconcile(const google::protobuf::RepeatedPtrField<impb::ChannelInfo>& infos) {
  DBManager& db = Store();
  SessionStep step(db);
  // Starts as all stored sessions; each one the server lists is crossed off, and what remains is
  // deleted. With A, B, C stored and B, D listed, B is refreshed, D is added, and A and C go. It
  // stays null when there is no session table, and then nothing is deleted.
  DBEntityList<IMChannelEntity> leftovers;
  {
    auto lock = db.Lock();
    // Every stored row, not the filtered list: that read deletes sessions
    // whose stored members went stale before they could be refreshed here.
    if (DBIMChannel* table = db.SessionTable()) leftovers = table->GetAllChannels();
  }
  for (const impb::ChannelInfo& info : infos) {
    NoteSessionIdOf(info);
    const Str id(info.channelid());
    Ref<IMChannelEntity> session = db.GetChannelEntity(id);
    const bool isNew = session == nullptr;
    if (isNew) {
      session = IMChannelEntity::Create(info);
    } else {
      // Only what the server owns is overwritten; unread counts, clearStatus and the player's
      // settings stay as stored.
      session->master = info.masterid();
      session->channelName = Str(info.channelname());
      session->channelAvatar = Str(info.channelavatar());
      SetMembers(*session, info);
    }
    // Saved without events, so a long list does not raise one per session.
    IMChannelCtrl::SaveOrUpdateSession(session, false, false);
    // The silent save does not report a new session, so it is done here; messages that waited for
    // it are let in after the commit.
    if (isNew) SessionStep::Stored(id);
    if (leftovers != nullptr) {
      for (int32_t i = 0; i < leftovers->Count(); ++i)
        if ((*leftovers)[i]->channelId == id) {
          leftovers->RemoveAt(i);
          // The removal shifts the later indexes, so the walk must end here.
          break;
        }
    }
  }
  if (leftovers != nullptr)
    for (const Ref<IMChannelEntity>& gone : *leftovers) DeleteWithMessages(gone->channelId);
  step.Commit();
}

// Stores the newest messages of the stored, shown sessions, oldest first.
void ReceiveNewest(const impb::IMAllChannelMessageListRep& reply) {
  for (const impb::IMChannelMessage& channel : reply.channelmessagelist()) {
    Ref<IMChannelEntity> session = IMChannelCtrl::FromDBGetChannelEntity(Str(channel.channelid()));
    // A hidden session had its messages deleted when it was hidden, so fetching must not bring
    // them back.
    if (session == nullptr || session->clearStatus != 0) continue;
    // The pointers refer into the reply, which outlives this loop, so the messages need not be
    // copied for sorting.
    std::vector<const impb::IMMessage*> ordered;
    for (const impb::IMMessage& m : channel.messagelist()) ordered.push_back(&m);
    // Stable, so messages with equal times keep the server's order: times 30, 10, 20 are received
    // as 10, 20, 30.
    std::stable_sort(ordered.begin(), ordered.end(), [](const impb::IMMessage* a, const impb::IMMessage* b) {
      return a->messagetime() < b->messagetime();
    });
    for (const impb::IMMessage* m : ordered) {
      // The reply can repeat messages that are already stored; receiving one again would count it
      // as new.
      if (MessageCtrl::GetMessage(Str(m->messageid())) != nullptr) continue;
      Ref<Message> message = Message::Create(*m);
      MessageCtrl::ReceiveMessage(message);
      IMSDKCenter::Instance().GetIMUser(message->fromUid, true);
    }
  }
}

void AfterDeleteReply(const Str& sessionId) {
  // The reply may come after logout; the session then stays stored until a later session list
  // settles it.
  if (!StoreOpen()) return;
  IMChannelCtrl::DeleteSession(sessionId, false);
}

// Shared path of the three settings: load, change, save. No event is raised, so the completion is
// the only sign of success, and it does not run for an unknown session.
void SetConfig(const Str& sessionId, const IMChannelCtrl::Action& completion,
               const std::function<void(IMChannelEntity&)>& change) {
  Ref<IMChannelEntity> session = IMChannelCtrl::FromDBGetChannelEntity(sessionId);
  if (session == nullptr) return;
  change(*session);
  IMChannelCtrl::SaveOrUpdateSession(session, false, false);
  if (completion) completion();
}

}  // namespace

// ---- local operations

Ref<IMChannelEntity> IMChannelCtrl::FromDBGetChannelEntity(const Str& sessionId) {
  return Store().GetChannelEntity(sessionId);
}

DBEntityList<IMChannelEntity> IMChannelCtrl::GetAllChannelEntitys() { return Store().GetAllChannelEntitys(); }

void IMChannelCtrl::SaveOrUpdateSession(const Ref<IMChannelEntity>& session, bool notify, bool refresh) {
  if (session == nullptr) return;
  const bool isNew = Store().SaveIMSession(session);
  if (!notify) return;
  // A new session is announced even when refresh is false; refresh only decides whether a change
  // to a known one is. With notify false, neither is.
  if (isNew) {
    SessionStep::Raise(IMEventInfo::EventAddChatSession::Create(session));
  } else if (refresh) {
    SessionStep::Raise(IMEventInfo::EventUpdateChatSession::Create(session, false));
  }
}

void IMChannelCtrl::DeleteSession(const Str& sessionId, bool /*notify*/) {
  Store().RemoveIMSession(sessionId);
  // The event carries just the id, because the record has already been removed.
  SessionStep::Raise(IMEventInfo::EventDelChatSession::Create(sessionId));
}

void IMChannelCtrl::DeleteAllChannel() { Store().RemoveAllSession(); }

void IMChannelCtrl::OpenSession(const Str& sessionId, bool refresh) {
  Ref<IMChannelEntity> session = FromDBGetChannelEntity(sessionId);
  if (session == nullptr) return;
  session->unreadCount = 0;
  session->aitMessage->Clear();
  session->unreadMessage->Clear();
  // The session was found in the store, so it is not new and refresh alone decides whether an
  // event follows.
  SaveOrUpdateSession(session, true, refresh);
}

void IMChannelCtrl::ReceiveMessage(const Ref<Message>& message) {
  if (message == nullptr) return;
  Ref<IMChannelEntity> session = FromDBGetChannelEntity(message->channelId);
  // A message does not create its session; one for an unknown session changes nothing here.
  if (session == nullptr) return;
  session->ReceiveMessage(*message);
  SaveOrUpdateSession(session, true, true);
}

void IMChannelCtrl::ReceiveOfflineMessages(const Str& sessionId, const DBEntityList<Message>& messages) {
  Ref<IMChannelEntity> session = FromDBGetChannelEntity(sessionId);
  if (session == nullptr) return;
  // The whole batch ends in one save and one update event, not one per message.
  session->ReceiveOffLineMessages(messages);
  SaveOrUpdateSession(session, true, true);
}

void IMChannelCtrl::SetSessionTopConfig(const Str& sessionId, bool on, Action completion) {
  // The change runs before SetConfig returns, so nothing of it outlives the call.
  SetConfig(sessionId, completion, [on](IMChannelEntity& s) { s.ConfigTop(on); });
}

void IMChannelCtrl::SetSessionShieldConfig(const Str& sessionId, bool on, Action completion) {
  SetConfig(sessionId, completion, [on](IMChannelEntity& s) { s.ConfigShield(on); });
}

void IMChannelCtrl::SetSessionDisturbConfig(const Str& sessionId, bool on, Action completion) {
  SetConfig(sessionId, completion, [on](IMChannelEntity& s) { s.ConfigDisturb(on); });
}

void IMChannelCtrl::SetSessionListShowStatus(const Ref<List<Str>>& sessionIds, bool hide, Action completion) {
  if (sessionIds != nullptr && sessionIds->Count() > 0 && StoreOpen()) {
    // One transaction for the whole list, so a failure at a later id does not leave the earlier
    // ones half done.
    SessionStep step(Store());
    for (const Str& id : *sessionIds) {
      Ref<IMChannelEntity> session = FromDBGetChannelEntity(id);
      if (session == nullptr) continue;
      session->clearStatus = hide ? 1 : 0;
      SaveOrUpdateSession(session, false, false);
      // Showing the session again resets clearStatus but does not restore these messages.
      if (hide) MessageCtrl::DeleteChannelMessages(id);
    }
    step.Commit();
  }
  // Reached also when the list is empty or the store is closed, so the completion alone does not
  // prove a change.
  if (completion) completion();
}

// ---- requests

void IMChannelCtrl::RequestAllChannel(Action completion) {
  // Emptied before asking, so ids of an earlier login cannot linger. NoteSessionIdOf sets them
  // again for listed sessions; after an empty or failed reply they stay empty.
  ChatClientHooks::Current().SetCountrySessionId(Str());
  ChatClientHooks::Current().SetUnionSessionId(Str());
  impb::IMChannelListReq request;
  request.set_imuserid(IMSDKCenter::CurrentIMUserId());
  IMNet::SendBySocket<impb::IMChannelListRep>(request, [completion = std::move(completion)](
                                                            const impb::IMChannelListRep& reply) {
    // Decides whether the completion runs once Guarded has returned. A server error, an empty list
    // and even a failed Reconcile count as complete; only a closed store does not.
    bool complete = false;
    Guarded("IMChannelListRep", [&] {
      if (Failed(reply)) {
        complete = true;
        return;
      }
      if (!StoreOpen()) return;  // the login never completes
      // Set before Reconcile, so an exception in there is logged but does not hold up the login.
      complete = true;
      // An empty list is no reason to drop the player's history: a
      // server hiccup would wipe it.
      if (reply.channellist_size() == 0) return;
      Reconcile(reply.channellist());
    });
    if (complete && completion) completion();
    return true;
  });
}

void IMChannelCtrl::RequestAllChannelMessage() {
  DBEntityList<IMChannelEntity> sessions = GetAllChannelEntitys();
  // With no session to ask about, nothing is sent.
  if (sessions == nullptr || sessions->Count() == 0) return;
  impb::IMAllChannelMessageListReq request;
  for (const Ref<IMChannelEntity>& s : *sessions) request.add_channelidlist(s->channelId.str());
  IMNet::SendBySocket<impb::IMAllChannelMessageListRep>(request, [](const impb::IMAllChannelMessageListRep& reply) {
    Guarded("IMAllChannelMessageListRep", [&] {
      if (Failed(reply) || !StoreOpen()) return;
      ReceiveNewest(reply);
    });
    return true;
  });
}

void IMChannelCtrl::RequestDeleteChannel(const Str& sessionId) {
  impb::IMDelChannelReq request;
  request.set_channelid(sessionId.str());
  // The id is captured by value, because the reply arrives after this call has returned.
  IMNet::SendBySocket<impb::IMDelChannelRep>(request, [sessionId](const impb::IMDelChannelRep& reply) {
    Guarded("IMDelChannelRep", [&] {
      if (!Failed(reply)) AfterDeleteReply(sessionId);
    });
    return true;
  });
}

void IMChannelCtrl::RequestDeleteChannelMessages(const Str& sessionId) { RequestDeleteChannel(sessionId); }

void IMChannelCtrl::RequestGetSession(const Str& /*sessionId*/) {}

void IMChannelCtrl::RequestUpdateSessionInfo(const Str& sessionId, const Str& name, const Str& avatar) {
  impb::IMChannelInfoUpdateReq request;
  request.set_channelid(sessionId.str());
  request.set_name(name.str());
  request.set_channelavatar(avatar.str());
  IMNet::SendBySocket<impb::IMChannelInfoUpdateRep>(
      request, [sessionId, name, avatar](const impb::IMChannelInfoUpdateRep& reply) {
        Guarded("IMChannelInfoUpdateRep", [&] {
          if (Failed(reply) || !StoreOpen()) return;
          Ref<IMChannelEntity> session = FromDBGetChannelEntity(sessionId);
          if (session == nullptr) return;
          // The values that were sent are stored, with null turned into empty text. No event
          // follows here, unlike in NotifyChannelInfoUpdate.
          session->channelName = name.IsNull() ? Str::Empty() : name;
          session->channelAvatar = avatar.IsNull() ? Str::Empty() : avatar;
          SaveOrUpdateSession(session, false, false);
        });
        return true;
      });
}

void IMChannelCtrl::RequestAddMembers(const Str& sessionId, const DBIdList& imUserIds, MembersHandler handler) {
  impb::IMChannelAddMemberReq request;
  request.set_channelid(sessionId.str());
  if (imUserIds != nullptr)
    for (int64_t id : *imUserIds) request.add_imuseridlist(id);
  IMNet::SendBySocket<impb::IMChannelAddMemberRep>(
      request, [sessionId, imUserIds, handler = std::move(handler)](const impb::IMChannelAddMemberRep& reply) {
        Guarded("IMChannelAddMemberRep", [&] {
          if (Failed(reply) || !StoreOpen()) return;
          // The reply changes no stored members; NotifyChannelAppendMember does that. The handler
          // gets the list that was passed in, not a copy.
          if (FromDBGetChannelEntity(sessionId) == nullptr) return;
          if (handler) handler(imUserIds);
        });
        return true;
      });
}

void IMChannelCtrl::RequestRemoveMembers(const Str& sessionId, const DBIdList& imUserIds, MembersHandler handler) {
  impb::IMChannelRemoveMemberReq request;
  request.set_channelid(sessionId.str());
  if (imUserIds != nullptr)
    for (int64_t id : *imUserIds) request.add_imuseridlist(id);
  IMNet::SendBySocket<impb::IMChannelRemoveMemberRep>(
      request, [sessionId, imUserIds, handler = std::move(handler)](const impb::IMChannelRemoveMemberRep& reply) {
        Guarded("IMChannelRemoveMemberRep", [&] {
          if (Failed(reply) || !StoreOpen()) return;
          Ref<IMChannelEntity> session = FromDBGetChannelEntity(sessionId);
          if (session == nullptr) return;
          // Works on a copy, so the session's own members stay untouched: members 1, 2, 3 with 2
          // removed give the handler 1, 3. The stored list changes in NotifyChannelRemoveMember.
          auto left = New<List<int64_t>>();
          for (int64_t id : *session->members) left->Add(id);
          if (imUserIds != nullptr)
            for (int64_t id : *imUserIds) left->Remove(id);
          if (handler) handler(left);
        });
        return true;
      });
}

// ---- pushes

void IMChannelCtrl::NotifyNewChannel(const impb::IMChannelNewS2C& push) {
  Guarded("IMChannelNewS2C", [&] {
    if (!push.has_channelinfo() || !StoreOpen()) return;
    const impb::ChannelInfo& info = push.channelinfo();
    const Str id(info.channelid());
    // A repeated push ends here, so it neither raises a second event nor overwrites the stored
    // unread state.
    if (FromDBGetChannelEntity(id) != nullptr) return;
    Ref<IMChannelEntity> session = IMChannelEntity::Create(info);
    auto members = New<List<int64_t>>();
    for (int64_t m : *session->members) members->Add(m);
    IMUserCtrl::GetUserEntitys(members, nullptr);
    SaveOrUpdateSession(session, true, true);
    // Must follow the save, since the waiting messages need the stored session. Listeners have
    // also heard of the session by then, before its messages arrive.
    SessionStep::Stored(id);
    IChatClientHooks& hooks = ChatClientHooks::Current();
    if (info.channeltype() == kCountry) {
      hooks.SetCountrySessionId(id);
    } else if (info.channeltype() == kUnion) {
      // A friend session is taken as the private channel only when none is set, so a new one does
      // not displace the current chat.
      hooks.SetUnionSessionId(id);
    } else if (info.channeltype() == kFriend && hooks.PrivateChannelID().IsNullOrEmpty()) {
      hooks.ChangeUserPrivateChannelID(id);
    }
  });
}

void IMChannelCtrl::NotifyDeleteChannel(const impb::IMDelChannelS2C& push) {
  Guarded("IMDelChannelS2C", [&] {
    const Str id(push.channelid());
    IChatClientHooks& hooks = ChatClientHooks::Current();
    // Done even when the store is closed, so the client does not keep pointing at a union session
    // that is gone.
    if (hooks.UnionSessionId() == id) hooks.SetUnionSessionId(Str());
    if (StoreOpen()) DeleteWithMessagesStep(id);
  });
}

void IMChannelCtrl::NotifyChannelInfoUpdate(const impb::IMChannelInfoUpdateS2C& push) {
  Guarded("IMChannelInfoUpdateS2C", [&] {
    Ref<IMChannelEntity> session = FromDBGetChannelEntity(Str(push.channelid()));
    if (session == nullptr) return;
    // Both texts are taken as sent, so an empty one replaces what was stored.
    session->channelName = Str(push.name());
    session->channelAvatar = Str(push.channelavatar());
    SaveOrUpdateSession(session, true, true);
  });
}

void IMChannelCtrl::NotifyChannelAppendMember(const impb::IMChannelAddMemberS2C& push) {
  Guarded("IMChannelAddMemberS2C", [&] {
    if (!StoreOpen() || push.members_size() == 0) return;
    Ref<IMChannelEntity> session = FromDBGetChannelEntity(Str(push.channelid()));
    if (session == nullptr) return;
    // The join notices get distinct times just below the server time,
    // rising in push order.
    int64_t t = TimeHelper::ServerTime() - push.members_size() - 1;
    // The notices and the changed member list are committed together, and their events wait for
    // that.
    SessionStep step(Store());
    for (int64_t id : push.members()) {
      // A member already known gets no second notice, so a repeated push is harmless to the
      // history.
      if (session->members->Contains(id)) continue;
      session->addMember(id);
      if (session->channelType != kUnion) continue;
      ++t;
      Ref<Message> notice = IMSDKCenter::Instance().AppendSystemMessage(session->channelId, id, 0, t,
                                                                        impb::SystemMessageType_AddUnion);
      // Without a notice there is no message event, but the member stays added.
      if (notice == nullptr) continue;
      auto one = New<List<Ref<Message>>>();
      one->Add(notice);
      SessionStep::Raise(IMEventInfo::EventReceivedNewMessage::Create(session->channelId, one));
    }
    // One save for all added members. Its update event is queued last, so it follows the message
    // events.
    SaveOrUpdateSession(session, true, true);
    step.Commit();
  });
}

void IMChannelCtrl::NotifyChannelRemoveMember(const impb::IMChannelRemoveMemberS2C& push) {
  Guarded("IMChannelRemoveMemberS2C", [&] {
    if (!StoreOpen()) return;
    Ref<IMChannelEntity> session = FromDBGetChannelEntity(Str(push.channelid()));
    if (session == nullptr) return;
    const int64_t self = IMSDKCenter::CurrentIMUserId();
    bool selfNamed = false;
    // The whole list is gone through before deciding, as the player may be named anywhere in it.
    for (int64_t id : push.members()) {
      session->removeMember(id);
      if (id == self) selfNamed = true;
    }
    if (selfNamed) {
      // When the player is among the removed, the altered record is not saved: the session goes
      // with its messages.
      DeleteWithMessagesStep(session->channelId);
    } else {
      SaveOrUpdateSession(session, true, true);
    }
  });
}
