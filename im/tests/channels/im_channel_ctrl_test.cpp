// The channel controller against a real loopback game server and a real
// store: the session list reconcile, the newest messages, the session
// pushes and the local session settings.

#include "im/core/im_channel_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "im/core/chat_client_hooks.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/core/message_ctrl.h"
#include "im/store/db_manager.h"
#include "im/tests/support/chat_test_world.h"
#include "platform/engine/wall_clock.h"
#include "protocol/impb/chat.pb.h"

// A namespace of its own: the test files of a target share unity batches.
namespace channel_ctrl_test {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Ids = std::vector<int64_t>;

// The player's own chat id. It is signed in by the fixture and serves as the member whose presence
// or absence decides several cases below.
constexpr int64_t kSelf = 42;
// The session types as plain numbers, which Info() casts to the wire enum. The type matters in
// three places: a country or union session is noted in the hooks, a friend session can claim the
// private channel id, and only union joins are announced by a notice.
constexpr int32_t kCountry = 1;
constexpr int32_t kUnion = 2;
constexpr int32_t kFriend = 3;
constexpr int32_t kGroup = 4;

// Keeps what the controller writes through the hooks in plain fields, so a test can compare them
// at any moment. A value that is set is also what the matching getter answers next, as a real
// client would do.
class RecordingHooks : public IChatClientHooks {
 public:
  void SetCountrySessionId(Str id) override { country = id; }
  void SetUnionSessionId(Str id) override { unionId = id; }
  Str CountrySessionId() override { return country; }
  Str UnionSessionId() override { return unionId; }
  Str PrivateChannelID() override { return privateId; }
  void ChangeUserPrivateChannelID(Str id) override { privateId = id; }
  void AddFriend(Ref<IMUserEntity>) override {}
  Ref<ApplicationEntity> GetApplication(int64_t) override { return nullptr; }

  // The non-empty starting values tell a cleared id from one that was never touched. The private
  // id starts null, so that the first friend session can claim it.
  Str country = "old-country";
  Str unionId = "old-union";
  Str privateId;
};

// Builds the session as the server would send it. Members are added in the given order with
// repeats kept, so a test can send {42, 9, 42} and check that the store ends with {42, 9}.
impb::ChannelInfo Info(const std::string& id, int32_t type, const Ids& members, const std::string& name = "",
                       int64_t master = 0) {
  impb::ChannelInfo info;
  info.set_channelid(id);
  info.set_channeltype(static_cast<impb::ChannelType>(type));
  for (int64_t m : members) info.add_channelmembers(m);
  info.set_channelname(name);
  info.set_masterid(master);
  return info;
}

// Builds a text message as it comes from the server. Its content is the encoded JSON form of a
// text body, not the bare words.
impb::IMMessage Wire(const std::string& id, const std::string& channel, int64_t time, int64_t from) {
  impb::IMMessage m;
  m.set_messageid(id);
  m.set_channelid(channel);
  m.set_messagetime(time);
  m.set_from(from);
  m.set_messagetype(impb::ChatMessageType_Text);
  m.set_content("{\"content\":\"hi\"}");
  return m;
}

// A null session gives an empty list, so an expected {} also fits a session that was deleted.
// Tests that must tell the two apart check for null as well.
Ids Members(const Ref<IMChannelEntity>& s) {
  return s == nullptr ? Ids{} : Ids(s->members->Span().begin(), s->members->Span().end());
}

// Gives each test a fresh world with the player signed in and the server pushes caught. The
// controllers keep their state in statics, which outlive a test, so they are reset both before and
// after it.
class ChannelCtrlTest : public ::testing::Test {
 protected:
  // The reset comes before the installs, so that nothing an earlier test left mixes with this
  // test's hooks, user and handler. The error handler captures this and must not be called once
  // the fixture is gone.
  ChannelCtrlTest() {
    ResetStatics();
    ChatClientHooks::Install(hooks);
    auto self = New<IMUserEntity>();
    self->IMUserID = kSelf;
    IMSDKCenter::Instance().InitIMUser(self);
    IMSDKCenter::InvokeErrorCodeHandler = [this](int32_t err) { errors.push_back(err); };
    IMSDKCenter::CatchS2C();
  }
  // Runs before the members are destroyed, so the world still exists during the reset. The real
  // clock is restored here because the join test fixes the time and does not undo it itself.
  ~ChannelCtrlTest() override {
    ResetStatics();
    Platform::Engine::WallClock::UseReal();
  }
  static void ResetStatics() {
    IMSDKCenter::ResetForTests();
    ChatClientHooks::ResetForTests();
    IMUserCtrl::ResetForTests();
    MessageCtrl::ResetForTests();
  }

  DBManager& Db() { return *DBManager::GetInstance(); }

  // Saves the session straight into the store, without the controller. Later changes to the
  // returned entity, such as topInfo, need another SaveIMSession() before they count as stored.
  Ref<IMChannelEntity> Store(const std::string& id, int32_t type, const Ids& members, const std::string& name = "") {
    Ref<IMChannelEntity> s = IMChannelEntity::Create(Info(id, type, members, name));
    Db().SaveIMSession(s);
    return s;
  }
  // Stores a message from user 7 as already sent. Tests that check events call EventTypes() after
  // such a setup, to drop whatever it queued.
  void StoreMessage(const std::string& session, const std::string& id, int64_t time = 10) {
    Ref<Message> m = Message::Create(Wire(id, session, time, 7));
    m->status = Message::STATUS_SUCCESS;
    Db().SaveOrUpdateMessage(m);
  }
  // Reads the messages by session id alone, so it also finds messages whose session row is gone. A
  // null list counts as 0.
  int32_t MessageCount(const std::string& session) {
    auto all = Db().getSessionAllChatMessage(Str(session));
    return all == nullptr ? 0 : all->Count();
  }
  Ref<IMChannelEntity> Stored(const std::string& id) { return Db().GetChannelEntity(Str(id)); }

  // Delivers the queued events and returns their type numbers.
  std::vector<int32_t> EventTypes() { return world.EventTypes(); }

  // A failed assertion here returns only from this helper, not from the test that called it, so
  // the checks after a failed push still run.
  template <class TPush>
  void Push(const TPush& push) {
    ASSERT_TRUE(world.PushAndDispatch(push));
  }

  // Declared first, so the world is built before the other members and the constructor body, and
  // is destroyed after them.
  ChatTestWorld world;
  std::shared_ptr<RecordingHooks> hooks = std::make_shared<RecordingHooks>();
  std::vector<int32_t> errors;
};

// ---- the session list after login

struct ReconcileCase {
  // One server reply against a store that holds the sessions A and B with one message each.
  const char* name;
  int32_t err;
  std::vector<impb::ChannelInfo> reply;
  // Closes the store after the request was made and before its reply is handled.
  bool closeStore;
  bool completes;
  // Event type numbers in delivery order: here 201 stands for a deleted session, and sessions
  // stored or refreshed by the list give none.
  std::vector<int32_t> events;
  std::vector<std::string> storedAfter;
};

// The cases share one fixture and their order matters: the hooks are checked once more after the
// loop, so the case that lists the country and union sessions must stay last.
TEST_F(ChannelCtrlTest, ReconcilesTheStoreWithTheServersSessionList) {
  // The empty list and the leftover case belong together. With no session listed, A and B both
  // stay; with only A listed, B is deleted. So an empty reply is not read as "the player has no
  // sessions".
  const std::vector<ReconcileCase> cases = {
      {"an empty list deletes nothing", 0, {}, false, true, {}, {"A", "B"}},
      {"a leftover is deleted with its messages",
       0,
       {Info("A", kGroup, {kSelf, 9}, "a-new", 9)},
       false,
       true,
       {201},
       {"A"}},
      {"an error reply still completes", 5, {Info("A", kGroup, {kSelf})}, false, true, {}, {"A", "B"}},
      {"a reply to a closed store never completes", 0, {Info("A", kGroup, {kSelf})}, true, false, {}, {}},
      {"new sessions are stored quietly, country and union noted",
       0,
       {Info("A", kGroup, {kSelf}), Info("B", kGroup, {kSelf}), Info("C", kCountry, {}), Info("U", kUnion, {kSelf})},
       false,
       true,
       {},
       {"A", "B", "C", "U"}},
  };
  for (const ReconcileCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!Db().Connecting()) Db().CreateDB();  // a case before closed it
    Db().RemoveAllSession();
    Db().DeleteAllMessages();
    errors.clear();
    // A's stored members went stale: the player is missing from them.
    Ref<IMChannelEntity> a = Store("A", kGroup, {7}, "a-old");
    // Store() has already saved the entity, so the changed setting needs a second save.
    a->topInfo = 1;
    Db().SaveIMSession(a);
    Store("B", kGroup, {kSelf});
    StoreMessage("A", "a1");
    StoreMessage("B", "b1");
    EventTypes();

    impb::IMChannelListRep rep;
    rep.set_err(static_cast<impb::ErrorCode>(c.err));
    for (const auto& info : c.reply) *rep.add_channellist() = info;
    world.AnswerWith<impb::IMChannelListReq, impb::IMChannelListRep>(rep);
    bool completed = false;
    // Requests pile up over the cases, so the wait below is for one more than were sent before,
    // not for a fixed number.
    const size_t sent = world.Requests<impb::IMChannelListReq>().size();
    IMChannelCtrl::RequestAllChannel([&] { completed = true; });
    // Checked before the reply is handled, so the clearing cannot come from it. Only the first
    // case starts from the "old-" values and really shows the clearing, as no case before the last
    // lists a country or union session.
    EXPECT_EQ(hooks->country, Str()) << "cleared when the request goes out";
    EXPECT_EQ(hooks->unionId, Str());
    if (c.closeStore) Db().Clear();
    ASSERT_TRUE(world.Roundtrip<impb::IMChannelListReq>(sent + 1));
    EXPECT_EQ(world.Requests<impb::IMChannelListReq>().back().imuserid(), kSelf);

    EXPECT_EQ(completed, c.completes);
    EXPECT_EQ(EventTypes(), c.events);
    // An error code is reported exactly once: code 5 gives {5}, and code 0 gives no report.
    EXPECT_EQ(errors, c.err == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.err});
    // Nothing can be read back from a closed store; the next case opens it again.
    if (c.closeStore) continue;
    std::vector<std::string> stored;
    for (const char* id : {"A", "B", "C", "U"})
      if (Stored(id) != nullptr) stored.push_back(id);
    EXPECT_EQ(stored, c.storedAfter);
    EXPECT_EQ(MessageCount("A"), 1) << "a listed session keeps its history";
    // The messages of a session go with it: once B is deleted as a leftover, its message b1 must
    // be gone too.
    EXPECT_EQ(MessageCount("B"), Stored("B") != nullptr ? 1 : 0);
  }
  // The last case listed both well-known sessions.
  EXPECT_EQ(hooks->country, Str("C"));
  EXPECT_EQ(hooks->unionId, Str("U"));
}

// Server fields overwrite the stored ones while the local settings survive. The stored session
// starts with the members {7}, without the player, so only the refreshed members can make it show
// up in the filtered list.
TEST_F(ChannelCtrlTest, AListedSessionTakesOwnerNameAvatarAndMembersFromTheServer) {
  Ref<IMChannelEntity> a = Store("A", kGroup, {7}, "a-old");
  a->topInfo = 1;
  a->sortTime = 500;
  Db().SaveIMSession(a);
  StoreMessage("A", "a1");
  impb::IMChannelListRep rep;
  // The player is listed twice on purpose: {42, 9, 42} must be stored as {42, 9}, keeping the
  // first of each.
  impb::ChannelInfo info = Info("A", kGroup, {kSelf, 9, kSelf}, "a-new", 9);
  info.set_channelavatar("av");
  *rep.add_channellist() = info;
  world.AnswerWith<impb::IMChannelListReq, impb::IMChannelListRep>(rep);
  bool completed = false;
  IMChannelCtrl::RequestAllChannel([&] { completed = true; });
  ASSERT_TRUE(world.Roundtrip<impb::IMChannelListReq>());
  ASSERT_TRUE(completed);

  Ref<IMChannelEntity> after = Stored("A");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Members(after), (Ids{kSelf, 9}));
  EXPECT_EQ(after->master, 9);
  EXPECT_EQ(after->channelName, Str("a-new"));
  EXPECT_EQ(after->channelAvatar, Str("av"));
  EXPECT_EQ(after->topInfo, 1) << "local settings stay";
  EXPECT_EQ(after->sortTime, 500);
  // With fresh members the filtered list keeps it, history included.
  auto shown = IMChannelCtrl::GetAllChannelEntitys();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Count(), 1);
  EXPECT_EQ(MessageCount("A"), 1);
  EXPECT_EQ(EventTypes(), std::vector<int32_t>{});
}

// ---- the newest messages of every session

TEST_F(ChannelCtrlTest, NewestMessagesAreRecordedOldestFirstSkippingHiddenAndStored) {
  // Three sessions cover the three outcomes: S1 is visible and already holds m1, S2 is hidden, and
  // "nope" comes in the reply without being stored.
  Store("S1", kGroup, {kSelf});
  Ref<IMChannelEntity> hidden = Store("S2", kGroup, {kSelf});
  // A clearStatus of 1 marks the session as hidden, the same field that SetSessionListShowStatus()
  // sets.
  hidden->clearStatus = 1;
  Db().SaveIMSession(hidden);
  StoreMessage("S1", "m1", 10);
  EventTypes();

  impb::IMAllChannelMessageListRep rep;
  impb::IMChannelMessage* s1 = rep.add_channelmessagelist();
  // The times come as 30, 10, 20, so neither the order of the reply nor its reverse gives the
  // expected m2, m3; only sorting by time does.
  s1->set_channelid("S1");
  *s1->add_messagelist() = Wire("m3", "S1", 30, 103);
  *s1->add_messagelist() = Wire("m1", "S1", 10, 101);
  *s1->add_messagelist() = Wire("m2", "S1", 20, 102);
  impb::IMChannelMessage* s2 = rep.add_channelmessagelist();
  s2->set_channelid("S2");
  *s2->add_messagelist() = Wire("x", "S2", 5, 104);
  impb::IMChannelMessage* unknown = rep.add_channelmessagelist();
  unknown->set_channelid("nope");
  *unknown->add_messagelist() = Wire("y", "nope", 5, 105);
  world.AnswerWith<impb::IMAllChannelMessageListReq, impb::IMAllChannelMessageListRep>(rep);

  IMChannelCtrl::RequestAllChannelMessage();
  ASSERT_TRUE(world.Roundtrip<impb::IMAllChannelMessageListReq>());
  // The hidden session is asked for as well. Its messages are dropped only when the reply is
  // recorded.
  const impb::IMAllChannelMessageListReq asked = world.Requests<impb::IMAllChannelMessageListReq>()[0];
  std::vector<std::string> ids(asked.channelidlist().begin(), asked.channelidlist().end());
  // The order of the ids in the request is not part of what is checked.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"S1", "S2"}));

  // The new messages arrive oldest first; each other sender is fetched.
  std::vector<std::string> received;
  // Gathers the messages over all events, so the check holds whether they come in one batch or
  // several. Only text messages count, which leaves out system notices.
  for (const auto& e : world.Events())
    if (e->eventType == IMEventType::EventMessagesReceivedNew)
      for (const auto& m : *std::static_pointer_cast<IMEventInfo::EventReceivedNewMessage>(e)->messages)
        if (m->messageType == Message::TYPE_TEXT) received.push_back(m->messageId.str());
  EXPECT_EQ(received, (std::vector<std::string>{"m2", "m3"}));
  EXPECT_EQ(MessageCount("S2"), 0);
  EXPECT_EQ(Db().GetMessage(Str("y")), nullptr);
  // The senders of the two recorded messages wait to be fetched. Nobody is fetched for a message
  // that was skipped: 101 sent the stored m1, 104 wrote to the hidden session and 105 to the
  // unknown one.
  const Ids pending = IMUserCtrl::PendingIdsForTests();
  for (int64_t sender : {102, 103})
    EXPECT_NE(std::find(pending.begin(), pending.end(), sender), pending.end()) << sender;
  for (int64_t skipped : {101, 104, 105})
    EXPECT_EQ(std::find(pending.begin(), pending.end(), skipped), pending.end()) << skipped;
}

// The few steps give a wrongly sent request the time to reach the server before its absence is
// checked.
TEST_F(ChannelCtrlTest, NewestMessagesAreNotAskedForWithoutSessions) {
  IMChannelCtrl::RequestAllChannelMessage();
  world.Step(4);
  EXPECT_TRUE(world.Requests<impb::IMAllChannelMessageListReq>().empty());
}

// ---- member pushes

struct JoinCase {
  // One push to a session whose only stored member is the player.
  const char* name;
  int32_t type;
  Ids push;
  std::vector<int32_t> events;
  std::vector<int64_t> noticeTimesBelowNow;  // S - t of each notice, in order
  Ids membersAfter;
};

// Each new union member gets a notice (302), followed by a single session update (202). The
// notices are dated just before now and one millisecond apart, so they sort in push order: with
// two joins, 7 gets now - 2 and 8 gets now - 1. A member who is already stored gets no notice, but
// the update is still sent.
TEST_F(ChannelCtrlTest, AJoinPushAddsMembersAndAnnouncesUnionJoins) {
  constexpr int64_t kNow = 1'800'000'000'000;
  const std::vector<JoinCase> cases = {
      {"two join a union", kUnion, {7, 8}, {302, 302, 202}, {2, 1}, {kSelf, 7, 8}},
      {"two join a group", kGroup, {7, 8}, {202}, {}, {kSelf, 7, 8}},
      {"a member again", kUnion, {kSelf}, {202}, {}, {kSelf}},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Db().RemoveAllSession();
    Db().DeleteAllMessages();
    Store("G", c.type, {kSelf});
    EventTypes();
    // The notice times are checked to the millisecond, which needs a clock that stands still.
    Platform::Engine::WallClock::SetFixed(kNow);
    impb::IMChannelAddMemberS2C push;
    push.set_channelid("G");
    for (int64_t id : c.push) push.add_members(id);
    Push(push);

    std::vector<int32_t> types;
    std::vector<int64_t> below;
    Ids senders;
    for (const auto& e : world.Events()) {
      types.push_back(static_cast<int32_t>(e->eventType));
      if (e->eventType != IMEventType::EventMessagesReceivedNew) continue;
      // The cast relies on the type check just above, which lets only received-message events
      // through.
      auto& r = static_cast<IMEventInfo::EventReceivedNewMessage&>(*e);
      EXPECT_EQ(r.sessionId, Str("G"));
      ASSERT_EQ(r.messages->Count(), 1);
      const Message& notice = *(*r.messages)[0];
      EXPECT_EQ(notice.messageType, Message::TYPE_SYSTEM);
      EXPECT_EQ(notice.systemWordType, 3);
      EXPECT_NE(Db().GetMessage(notice.messageId), nullptr) << "stored";
      below.push_back(kNow - notice.messageTime);
      senders.push_back(notice.fromUid);
    }
    EXPECT_EQ(types, c.events);
    EXPECT_EQ(below, c.noticeTimesBelowNow);
    // Without notices there are no senders to compare, though the push still names members, as in
    // the group case.
    if (!below.empty()) {
      EXPECT_EQ(senders, c.push);
    }
    EXPECT_EQ(Members(Stored("G")), c.membersAfter);
  }
}

struct LeaveCase {
  const char* name;
  Ids stored;
  Ids push;
  std::vector<int32_t> events;
  bool sessionStays;
  Ids membersAfter;
};

// The push decides, not the stored members: with {7, 9} stored, a push naming 42 still deletes the
// session and its messages. When others leave, ids that are not members are ignored, so {42, 7, 9}
// without {7, 5} becomes {42, 9}.
TEST_F(ChannelCtrlTest, ALeavePushNamingThePlayerDeletesTheSession) {
  const std::vector<LeaveCase> cases = {
      {"the player named, though not a stored member", {7, 9}, {kSelf}, {201}, false, {}},
      {"others leave", {kSelf, 7, 9}, {7, 5}, {202}, true, {kSelf, 9}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No cleanup is needed between the cases, since the first one deletes the session and its
    // message and the second stores both again.
    Store("G", kGroup, c.stored);
    StoreMessage("G", "g1");
    EventTypes();
    impb::IMChannelRemoveMemberS2C push;
    push.set_channelid("G");
    for (int64_t id : c.push) push.add_members(id);
    Push(push);
    EXPECT_EQ(EventTypes(), c.events);
    EXPECT_EQ(Stored("G") != nullptr, c.sessionStays);
    EXPECT_EQ(MessageCount("G"), c.sessionStays ? 1 : 0);
    EXPECT_EQ(Members(Stored("G")), c.membersAfter);
  }
}

// ---- session pushes

TEST_F(ChannelCtrlTest, ANewSessionPushStoresOnlyUnknownSessions) {
  // The push for a stored session differs in name and members, so that any overwrite would show.
  // It is dropped as a whole: no event, no change and no user fetch.
  Store("A", kGroup, {kSelf}, "old");
  EventTypes();
  impb::IMChannelNewS2C known;
  *known.mutable_channelinfo() = Info("A", kGroup, {kSelf, 7}, "new");
  Push(known);
  EXPECT_EQ(EventTypes(), std::vector<int32_t>{});
  EXPECT_EQ(Stored("A")->channelName, Str("old"));
  EXPECT_EQ(Members(Stored("A")), Ids{kSelf});
  EXPECT_TRUE(world.Requests<impb::IMGetUserReq>().empty());

  // The hook values expected after the push. They build up from case to case, so the order of the
  // cases matters: F claims the private channel id and the later F2 must not replace it.
  struct NewCase {
    impb::ChannelInfo info;
    Str country, unionId, privateId;
  };
  const std::vector<NewCase> cases = {
      {Info("F", kFriend, {kSelf, 7}), "old-country", "old-union", "F"},
      {Info("F2", kFriend, {kSelf, 8}), "old-country", "old-union", "F"},  // the first stays
      {Info("C", kCountry, {}), "C", "old-union", "F"},
      {Info("U", kUnion, {kSelf}), "C", "U", "F"},
  };
  // Counts the user requests expected so far. It grows only for a push with members, since the
  // country session has none and asks for nobody.
  size_t fetches = 0;
  for (const NewCase& c : cases) {
    SCOPED_TRACE(c.info.channelid());
    impb::IMChannelNewS2C push;
    *push.mutable_channelinfo() = c.info;
    Push(push);
    const auto events = world.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->eventType, IMEventType::EventChannelAppend);
    ASSERT_NE(Stored(c.info.channelid()), nullptr);
    EXPECT_EQ(hooks->country, c.country);
    EXPECT_EQ(hooks->unionId, c.unionId);
    EXPECT_EQ(hooks->privateId, c.privateId);
    if (c.info.channelmembers_size() > 0) {
      ASSERT_TRUE(world.WaitRequests<impb::IMGetUserReq>(++fetches));
      const impb::IMGetUserReq asked = world.Requests<impb::IMGetUserReq>().back();
      // Every member is asked for in the order of the push, the player included.
      EXPECT_EQ(Ids(asked.imuseridlist().begin(), asked.imuseridlist().end()),
                Ids(c.info.channelmembers().begin(), c.info.channelmembers().end()));
    }
  }
}

TEST_F(ChannelCtrlTest, AnInfoUpdatePushRenamesAStoredSession) {
  Store("A", kGroup, {kSelf}, "old");
  EventTypes();
  impb::IMChannelInfoUpdateS2C push;
  push.set_channelid("A");
  push.set_name("new");
  push.set_channelavatar("av");
  Push(push);
  const auto events = world.Events();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0]->eventType, IMEventType::EventChannelUpdate);
  auto& update = static_cast<IMEventInfo::EventUpdateChatSession&>(*events[0]);
  // The event carries the session with its new name already set, so a listener need not read the
  // store again. A rename does not ask for the list to be sorted.
  EXPECT_EQ(update.sessionEntity->channelName, Str("new"));
  EXPECT_FALSE(update.needSort);
  EXPECT_EQ(Stored("A")->channelName, Str("new"));
  EXPECT_EQ(Stored("A")->channelAvatar, Str("av"));

  // The same push for a session that is not stored is dropped: it neither creates the session nor
  // announces it.
  push.set_channelid("unknown");
  Push(push);
  EXPECT_EQ(EventTypes(), std::vector<int32_t>{});
  EXPECT_EQ(Stored("unknown"), nullptr);
}

// ---- messages that came before their session

TEST_F(ChannelCtrlTest, AMessageThatBeatItsSessionIsRecordedOnceTheSessionIsStored) {
  struct ArrivalCase {
    const char* name;
    bool byList;  // the session list, else a new-session push
  };
  for (const ArrivalCase& c : {ArrivalCase{"by the session list", true}, ArrivalCase{"by a push", false}}) {
    SCOPED_TRACE(c.name);
    // Each round needs a session id of its own, because the session stored by the first round is
    // still there in the second.
    const std::string id = c.byList ? "L" : "P";
    impb::IMReceiveMessageS2C early;
    *early.add_msglist() = Wire(id + "-m", id, 10, 7);
    Push(early);
    ASSERT_EQ(MessageCtrl::WaitingCount(), 1u);
    EventTypes();
    // Taken while the message still waits for its session. The one further acknowledgement awaited
    // below must carry this message's id, so it follows the storing of the session.
    const size_t acks = world.Requests<impb::IMMessageACKReq>().size();

    if (c.byList) {
      impb::IMChannelListRep rep;
      *rep.add_channellist() = Info(id, kGroup, {kSelf, 7});
      world.AnswerWith<impb::IMChannelListReq, impb::IMChannelListRep>(rep);
      IMChannelCtrl::RequestAllChannel([] {});
      ASSERT_TRUE(world.Roundtrip<impb::IMChannelListReq>());
    } else {
      impb::IMChannelNewS2C push;
      *push.mutable_channelinfo() = Info(id, kGroup, {kSelf, 7});
      Push(push);
    }
    EXPECT_EQ(MessageCtrl::WaitingCount(), 0u);
    EXPECT_NE(Db().GetMessage(Str(id + "-m")), nullptr);
    ASSERT_TRUE(world.WaitRequests<impb::IMMessageACKReq>(acks + 1));
    EXPECT_EQ(world.Requests<impb::IMMessageACKReq>().back().messageid(), id + "-m");
    // The session is announced (pushed ones only) before the message.
    std::vector<int32_t> types = EventTypes();
    ASSERT_FALSE(types.empty());
    // The received message (302) must come last, so a listener never gets a message of a session
    // it was not told about. A session from the list has no event of its own, so 200 is expected
    // first only for a push.
    EXPECT_EQ(types.back(), 302);
    if (!c.byList) {
      EXPECT_EQ(types.front(), 200);
    }
  }
}

// ---- local settings

TEST_F(ChannelCtrlTest, SettingsChangeOnlyStoredSessionsAndCompleteOnlyThen) {
  using Setter = void (*)(const Str&, bool, IMChannelCtrl::Action);
  // Holds a setter together with the entity field it should change, so that one loop checks all
  // three in the same way.
  struct SettingCase {
    const char* name;
    Setter set;
    int32_t IMChannelEntity::*field;
  };
  const std::vector<SettingCase> cases = {
      {"top", &IMChannelCtrl::SetSessionTopConfig, &IMChannelEntity::topInfo},
      {"shield", &IMChannelCtrl::SetSessionShieldConfig, &IMChannelEntity::shieldInfo},
      {"disturb", &IMChannelCtrl::SetSessionDisturbConfig, &IMChannelEntity::disturbInfo},
  };
  Store("A", kGroup, {kSelf});
  EventTypes();
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    // For an unknown session the callback is not run and no row is made, unlike the hiding of
    // sessions below, which always completes.
    c.set(Str("unknown"), true, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Stored("unknown"), nullptr);
    c.set(Str("A"), true, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ((*Stored("A")).*c.field, 1);
    c.set(Str("A"), false, [&] { ++runs; });
    EXPECT_EQ((*Stored("A")).*c.field, 0);
  }
  EXPECT_EQ(EventTypes(), std::vector<int32_t>{}) << "saved without notice";
}

TEST_F(ChannelCtrlTest, HidingSessionsDeletesTheirMessagesAndAlwaysCompletes) {
  Store("A", kGroup, {kSelf});
  Store("B", kGroup, {kSelf});
  StoreMessage("A", "a1");
  StoreMessage("B", "b1");
  auto ids = [](std::initializer_list<const char*> list) {
    auto out = New<CommonLang::List<Str>>();
    for (const char* id : list) out->Add(Str(id));
    return out;
  };
  int runs = 0;
  // The unknown id is skipped without stopping the rest, and the callback runs once for the call,
  // not once for each id.
  IMChannelCtrl::SetSessionListShowStatus(ids({"A", "unknown"}), true, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Stored("A")->clearStatus, 1);
  EXPECT_EQ(MessageCount("A"), 0);
  EXPECT_EQ(Stored("B")->clearStatus, 0);
  EXPECT_EQ(MessageCount("B"), 1);
  EXPECT_EQ(Stored("unknown"), nullptr);

  IMChannelCtrl::SetSessionListShowStatus(ids({"A"}), false, [&] { ++runs; });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Stored("A")->clearStatus, 0);
  // Neither a list of unknown ids nor a null list changes anything, yet both complete, which
  // brings the runs from 2 to 4.
  IMChannelCtrl::SetSessionListShowStatus(ids({"unknown"}), true, [&] { ++runs; });
  IMChannelCtrl::SetSessionListShowStatus(nullptr, true, [&] { ++runs; });
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(EventTypes(), std::vector<int32_t>{});
}

// ---- the other replies

TEST_F(ChannelCtrlTest, ADeleteReplyDeletesTheRowAndAnErrorOnlyReportsIt) {
  // The error comes first and must leave the row in place; the second round then deletes it.
  // Storing "a1" again under its id keeps the message count at 1.
  for (int32_t err : {7, 0}) {
    SCOPED_TRACE(err);
    Store("A", kGroup, {kSelf});
    StoreMessage("A", "a1");
    EventTypes();
    errors.clear();
    impb::IMDelChannelRep rep;
    rep.set_err(static_cast<impb::ErrorCode>(err));
    world.AnswerWith<impb::IMDelChannelReq, impb::IMDelChannelRep>(rep);
    const size_t sent = world.Requests<impb::IMDelChannelReq>().size();
    IMChannelCtrl::RequestDeleteChannel(Str("A"));
    ASSERT_TRUE(world.Roundtrip<impb::IMDelChannelReq>(sent + 1));
    EXPECT_EQ(world.Requests<impb::IMDelChannelReq>().back().channelid(), "A");
    EXPECT_EQ(errors, err == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{err});
    EXPECT_EQ(Stored("A") == nullptr, err == 0);
    EXPECT_EQ(EventTypes(), err == 0 ? std::vector<int32_t>{201} : std::vector<int32_t>{});
    // Unlike a leave push or the session list, the delete reply removes only the session row.
    EXPECT_EQ(MessageCount("A"), 1) << "the reply leaves the messages";
  }
}

// The reply is empty and names no members, so what the callback gets is worked out on the client:
// the stored {42, 7, 9} without the asked {7, 5} gives {42, 9}. The id 5 is no member and has no
// effect.
TEST_F(ChannelCtrlTest, ARemoveMembersReplyHandsOverWhatIsLeft) {
  Store("A", kGroup, {kSelf, 7, 9});
  world.AnswerWith<impb::IMChannelRemoveMemberReq, impb::IMChannelRemoveMemberRep>({});
  auto asked = New<CommonLang::List<int64_t>>();
  asked->Add(7);
  asked->Add(5);
  Ids left;
  bool called = false;
  IMChannelCtrl::RequestRemoveMembers(Str("A"), asked, [&](const DBIdList& ids) {
    called = true;
    // A null list leaves the result empty, so the comparison below fails instead of the test
    // crashing here.
    if (ids != nullptr) left.assign(ids->Span().begin(), ids->Span().end());
  });
  ASSERT_TRUE(world.Roundtrip<impb::IMChannelRemoveMemberReq>());
  ASSERT_TRUE(called);
  EXPECT_EQ(left, (Ids{kSelf, 9}));
  EXPECT_EQ(Members(Stored("A")), (Ids{kSelf, 7, 9})) << "the stored session is not changed";
}

}  // namespace
}  // namespace channel_ctrl_test
