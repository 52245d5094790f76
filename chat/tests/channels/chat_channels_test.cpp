/*
 * Drives the client's channel list through the fixture's channels object and checks four places
 * where a change can show: the list order with its pinned block, the entities in the store, the
 * open channel and the refresh events on the game bus. Channels and messages are put into the
 * store first and LoadAllSessions then builds the list from it, so a test that skips this load
 * works on an empty list. Delivered hands over the queued bus events and empties the queue, which
 * is why some tests call it just to drop what their setup raised.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chat/tests/channels/channels_fixture.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/impb/chat.pb.h"

namespace chat_channels_testing {
namespace {

using IdList = CommonLang::List<Str>;

Ref<IdList> IdsOf(std::initializer_list<const char*> ids) {
  auto list = CommonLang::New<IdList>();
  for (const char* id : ids) list->Add(Str(id));
  return list;
}

// The steps share one list: each starts from the order the step before it left, so a step moved or
// removed changes the expected order of those after it.
TEST_F(ChannelsTest, PinnedChannelsStayInFrontThroughUpdatesAppendsAndPins) {
  // The store gives the newest first; pinned p1 and p2 are older than the rest.
  Store("p1", 100, true);
  Store("p2", 90, true);
  // The times run 500, 490, 480, 470, 460, all newer than p1 at 100 and p2 at 90. By time alone
  // the pinned two would come last, so just their pin can put them in front.
  for (int i = 0; i < 5; ++i) Store("c" + std::to_string(i), 500 - 10 * i);
  channels->LoadAllSessions();
  ASSERT_EQ(Order(), (std::vector<std::string>{"p1", "p2", "c0", "c1", "c2", "c3", "c4"}));
  // The index of the first unpinned channel is also the size of the pinned block: p1 and p2 take 0
  // and 1, so it is 2.
  ASSERT_EQ(channels->firstNoTopIndex, 2);

  // Takes the channel from the store and changes its sort time without saving it, so a moved
  // channel owes its new place to UpdateChannel and not to the store.
  auto refreshed = [](const char* id, int64_t sortTime) {
    auto c = IMChannelCtrl::FromDBGetChannelEntity(id);
    c->sortTime = sortTime;
    return c;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> order;
    int32_t firstNoTop;
  };
  // The second half of a step is the expected firstNoTopIndex. It moves when a channel enters or
  // leaves the pinned block (2 to 3 for a pin, back to 2 for an unpin) and stays put when an
  // update reorders channels inside their own block.
  const std::vector<Step> steps = {
      {"an updated channel heads the unpinned block",
       [&] { channels->UpdateChannel(refreshed("c3", 900)); },
       {"p1", "p2", "c3", "c0", "c1", "c2", "c4"},
       2},
      {"an updated pinned channel goes first",
       [&] { channels->UpdateChannel(refreshed("p2", 950)); },
       {"p2", "p1", "c3", "c0", "c1", "c2", "c4"},
       2},
      {"a new channel goes to the very end",
       [&] { channels->AppendChannel(Store("n", 999)); },
       {"p2", "p1", "c3", "c0", "c1", "c2", "c4", "n"},
       2},
      {"pinning index 5 moves it to 0",
       [&] { channels->setTop("c2"); },
       {"c2", "p2", "p1", "c3", "c0", "c1", "c4", "n"},
       3},
      {"unpinning moves it to the new head of the unpinned block",
       [&] { channels->cancelTop("c2"); },
       {"p2", "p1", "c2", "c3", "c0", "c1", "c4", "n"},
       2},
      {"pinning a pinned or unknown channel changes nothing",
       [&] {
         // p1 is pinned already, nope is not listed and c0 is not pinned, so none of the three
         // calls may move a channel or shift the index.
         channels->setTop("p1");
         channels->setTop("nope");
         channels->cancelTop("c0");
       },
       {"p2", "p1", "c2", "c3", "c0", "c1", "c4", "n"},
       2},
      {"a new pinned channel ends the pinned block",
       [&] { channels->AppendChannel(Store("np", 1, true)); },
       {"p2", "p1", "np", "c2", "c3", "c0", "c1", "c4", "n"},
       3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Order(), s.order);
    EXPECT_EQ(channels->firstNoTopIndex, s.firstNoTop);
  }
  // The update in the first step has to reach the listed entity as well as the order; 900 is the
  // time given there, against 470 at the start.
  EXPECT_EQ(channels->GetIMChannelEntity("c3")->sortTime, 900);
  // Pins reach the store, so the next login splits the same way.
  EXPECT_FALSE(IMChannelCtrl::FromDBGetChannelEntity("c2")->isTop());
  // After this pin the store holds four pinned channels: p1, p2, np and c4. The reload must
  // therefore give a first unpinned index of 4. The place of c4 inside the block is left open,
  // since the reload sorts the block anew.
  channels->setTop("c4");
  EXPECT_TRUE(IMChannelCtrl::FromDBGetChannelEntity("c4")->isTop());
  channels->LoadAllSessions();
  EXPECT_EQ(channels->firstNoTopIndex, 4);
  EXPECT_LT(channels->IndexOf("c4"), 4);
}

// Event arguments arrive as text, so a bool reads "False" and a missing channel id "null". The
// queue keeps one event per key: a later raise takes the place of an earlier one that was not
// delivered yet.
TEST_F(ChannelsTest, RefreshEventsCarryTheirArgumentsAndReplaceQueuedOnes) {
  Store("a", 300);
  Store("b", 200);
  Store("q", 100);
  channels->LoadAllSessions();
  // Channel a stays open for the whole test, and the cases below rely on it to tell the open
  // channel from the others.
  channels->SelectChannel("a", nullptr, true);
  EXPECT_EQ(Delivered(), (std::vector<BusEvent>{{"IMRefreshMessageList", {"0"}}}));

  struct Case {
    const char* what;
    std::function<void()> act;
    BusEvent expected;
  };
  // The third argument names the updated channel just when it is neither open nor set to
  // no-disturb: b gives "b", while a (open) and q (no-disturb) give "null".
  const std::vector<Case> cases = {
      {"update of another channel names it",
       [&] { channels->UpdateChannel(IMChannelCtrl::FromDBGetChannelEntity("b")); },
       {"IMRefreshSessionList", {"1", "False", "b"}}},
      {"update of the open channel names none",
       [&] { channels->UpdateChannel(IMChannelCtrl::FromDBGetChannelEntity("a")); },
       {"IMRefreshSessionList", {"1", "False", "null"}}},
      {"update of a no-disturb channel names none",
       [&] {
         // The flag has to be stored before the entity is read back, because the update judges the
         // entity it is handed and the listed one does not carry the flag.
         channels->SetDisturb("q");
         channels->UpdateChannel(IMChannelCtrl::FromDBGetChannelEntity("q"));
       },
       {"IMRefreshSessionList", {"1", "False", "null"}}},
      {"pin", [&] { channels->setTop("b"); }, {"IMRefreshSessionList", {"4"}}},
      {"unpin", [&] { channels->cancelTop("b"); }, {"IMRefreshSessionList", {"1"}}},
      {"a second raise before delivery replaces the first",
       [&] {
         // The pin queues {"4"} and the update then queues {"1", "False", "b"} under the same key,
         // so one delivery brings the second set alone.
         channels->setTop("b");
         channels->UpdateChannel(IMChannelCtrl::FromDBGetChannelEntity("b"));
       },
       {"IMRefreshSessionList", {"1", "False", "b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(Delivered(), std::vector<BusEvent>{c.expected});
  }
  // No-disturb lives in the store only; the listed entity is not touched.
  EXPECT_FALSE(channels->GetIMChannelEntity("q")->isDisturb());
  EXPECT_TRUE(IMChannelCtrl::FromDBGetChannelEntity("q")->isDisturb());
}

// An unknown id must leave no trace but one log line: no callback, no open channel and no event.
// The second half repeats the call with a listed id to show that the callback does run when the
// channel exists.
TEST_F(ChannelsTest, SelectingAnUnknownChannelLogsAndChangesNothing) {
  Store("a", 100);
  channels->LoadAllSessions();
  LogLines log;
  bool called = false;
  channels->SelectChannel(
      "missing", [&] { called = true; }, true);
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count("选中频道不存在"), 1);
  EXPECT_TRUE(Opened().channelId.IsNull());
  EXPECT_TRUE(Delivered().empty());

  channels->SelectChannel(
      "a", [&] { called = true; }, true);
  EXPECT_TRUE(called);
  EXPECT_EQ(channels->CurrentChannelID(), "a");
  EXPECT_EQ(channels->selectChannelIndex(), 0);
}

// The ids are worked through in order and nothing is rolled back: a is cleared before the unknown
// id ends the run, b behind it keeps its messages, and the callback is not called.
TEST_F(ChannelsTest, DeletingLocalHistoryStopsAtTheFirstUnknownChannel) {
  Store("a", 300);
  Store("b", 200);
  Seed("a", 0, 2);
  Seed("b", 0, 2);
  channels->LoadAllSessions();
  // Gives the listed entity a last message, so that a deletion which saved it without blanking it
  // would show in the stored copy below.
  channels->GetIMChannelEntity("a")->lastMessage->set("a-002", MsgTime(2), "c2");

  bool called = false;
  channels->DeleteLocalChannel(IdsOf({"a", "unknown", "b"}), [&] { called = true; });
  EXPECT_FALSE(called);
  const auto a = IMChannelCtrl::FromDBGetChannelEntity("a");
  EXPECT_EQ(a->clearStatus, 1);
  EXPECT_EQ(a->lastMessage->messageId, "");
  EXPECT_EQ(IMSDKCenter::Instance().getMessage("a-001"), nullptr);
  EXPECT_EQ(IMChannelCtrl::FromDBGetChannelEntity("b")->clearStatus, 0);
  EXPECT_NE(IMSDKCenter::Instance().getMessage("b-001"), nullptr);

  // Clearing a second time is no error: a is empty already, yet the run goes on to b and reaches
  // the callback.
  channels->DeleteLocalChannel(IdsOf({"a", "b"}), [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(IMSDKCenter::Instance().getMessage("b-001"), nullptr);
}

TEST_F(ChannelsTest, ClearingAnotherChannelsHistoryKeepsTheOpenChannelsMessages) {
  Store("a", 300);
  Store("b", 200);
  Seed("a", 0, 2);
  Seed("b", 0, 2);
  channels->LoadAllSessions();
  channels->SelectChannel("a", nullptr, true);
  Delivered();
  const auto shown = Opened().listMessage->Count();
  // With no message shown, both comparisons below would hold as 0 against 0 and prove nothing.
  ASSERT_GT(shown, 0);

  channels->DeleteLocalChannel(IdsOf({"b"}), nullptr);
  EXPECT_EQ(Opened().listMessage->Count(), shown);
  channels->DeleteLocalChannel(IdsOf({"a"}), nullptr);
  EXPECT_EQ(Opened().listMessage->Count(), 0);
}

// Unlike clearing history, removing channels passes over an id that is not listed, and the
// callback runs once for the whole call rather than once per channel.
TEST_F(ChannelsTest, DeletingChannelsKeepsThePinnedBlockAndOpensTheFirst) {
  Store("p1", 50, true);
  Store("p2", 40, true);
  Store("a", 300);
  Store("b", 200);
  Store("c", 100);
  channels->LoadAllSessions();
  channels->SelectChannel("b", nullptr, true);
  Delivered();

  int called = 0;
  channels->DeleceChannelList(IdsOf({"p2", "b", "never-listed"}), [&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"p1", "a", "c"}));
  // p2 leaves the pinned block, so the index drops from 2 to 1; removing the unpinned b does not
  // count.
  EXPECT_EQ(channels->firstNoTopIndex, 1);
  EXPECT_EQ(IMChannelCtrl::FromDBGetChannelEntity("b"), nullptr);
  // The open channel b was among those removed, so the first channel of the remaining list, p1, is
  // opened in its place.
  EXPECT_EQ(Opened().channelId, "p1");
  EXPECT_EQ(Delivered(), (std::vector<BusEvent>{{"IMRefreshSessionList", {"1", "False", "null"}}}));
  // The index still serves pins after the sort.
  channels->setTop("c");
  EXPECT_EQ(Order(), (std::vector<std::string>{"c", "p1", "a"}));
  EXPECT_EQ(channels->firstNoTopIndex, 2);
  Delivered();

  // Removes the last three channels, two of them pinned. With nothing left to open, the open
  // channel is cleared, the index returns to 0 and no refresh event is raised.
  channels->DeleceChannelList(IdsOf({"c", "p1", "a"}), [&] { ++called; });
  EXPECT_EQ(called, 2);
  EXPECT_TRUE(Order().empty());
  EXPECT_EQ(channels->firstNoTopIndex, 0);
  EXPECT_TRUE(Opened().channelId.IsNull());
  EXPECT_EQ(Opened().channel, nullptr);
  EXPECT_TRUE(Delivered().empty());
}

// Once the store is closed, list operations still change the list in memory and still call back;
// what fails is logged and does not throw.
TEST_F(ChannelsTest, AClosedStoreIsLoggedAndTheListGoesOn) {
  Store("a", 200);
  Store("b", 100);
  Seed("a", 0, 2);
  channels->LoadAllSessions();
  channels->SelectChannel("a", nullptr, true);
  IMSDKCenter::Outer();  // back to login: the list stays, the store is gone

  LogLines log;
  int called = 0;
  EXPECT_NO_THROW(channels->SelectChannel(
      "b", [&] { ++called; }, true));
  EXPECT_EQ(Opened().channelId, "b");
  EXPECT_EQ(Opened().listMessage->Count(), 0);
  EXPECT_NO_THROW(Opened().PrevoiusPage());
  EXPECT_NO_THROW(Opened().jumpToMessage("a-001"));
  EXPECT_NO_THROW(channels->setTop("b"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
  EXPECT_NO_THROW(channels->SetDisturb("a"));
  EXPECT_NO_THROW(channels->DeleteLocalChannel(IdsOf({"a"}), [&] { ++called; }));
  EXPECT_NO_THROW(channels->DeleceChannelList(IdsOf({"b"}), [&] { ++called; }));
  // One call each from selecting b, clearing a and removing b.
  EXPECT_EQ(called, 3);
  EXPECT_EQ(Order(), std::vector<std::string>{"a"});
  // b was open when it was removed, so a, the one channel left, takes its place.
  EXPECT_EQ(Opened().channelId, "a");
  // A reload reads from the store, so without one it empties the list instead of keeping the old
  // entries.
  EXPECT_NO_THROW(channels->LoadAllSessions());
  EXPECT_TRUE(Order().empty());
  EXPECT_GT(log.Count("ChatChannels"), 0);
  EXPECT_GT(log.Count("OpenChannel"), 0);
}

TEST_F(ChannelsTest, ChannelNamesByType) {
  // Answers the two text ids the name code asks for and gives a null string for others. The second
  // text is a pattern: with nick ABC and name Lions it becomes "[ABC] Lions".
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) -> Str {
    if (id == 520315384) return "World";
    if (id == 520315392) return "[{0}] {1}";
    return Str();
  };
  auto info = std::make_shared<gamepb::PersonalBaseInfo>();
  info->set_unionnick("ABC");
  info->set_unionname("Lions");
  DataMain::userInfo = info;
  // The name of a type 3 channel is the UserName inside this user's stored info, so the user has
  // to be saved before the cases run.
  auto friendUser = CommonLang::New<IMUserEntity>();
  friendUser->IMUserID = kOther;
  friendUser->GameUserInfo = R"({"UserName":"Bea"})";
  IMUserCtrl::SaveOrUpdateUser(friendUser);

  // A null id becomes a null string and "" an empty one, so both forms of a missing id are tried.
  auto make = [](const char* id, int32_t type, std::vector<int64_t> members, const char* name) {
    auto c = CommonLang::New<IMChannelEntity>();
    c->channelId = id == nullptr ? Str() : Str(id);
    c->channelType = type;
    for (int64_t m : members) c->addMember(m);
    c->channelName = name;
    return c;
  };
  struct Case {
    Ref<IMChannelEntity> channel;
    const char* name;
  };
  // Types 1, 2 and 3 carry the name "stored" to show that it is ignored, while types 4 and 0
  // return their own name. For type 3 the member who is not the own user counts, wherever it
  // stands in the list; with no such member the name is empty.
  const std::vector<Case> cases = {
      {nullptr, ""},
      {make(nullptr, 1, {}, "x"), ""},
      {make("", 1, {}, "x"), ""},
      {make("w", 1, {}, "stored"), "World"},
      {make("u", 2, {}, "stored"), "[ABC] Lions"},
      {make("f", 3, {kSelf, kOther}, "stored"), "Bea"},
      {make("f", 3, {kOther, kSelf}, "stored"), "Bea"},
      {make("f", 3, {kSelf}, "stored"), ""},
      {make("f", 3, {kSelf, 99}, "stored"), ""},  // not known yet
      {make("g", 4, {kSelf, kOther}, "Group"), "Group"},
      {make("s", 0, {}, "System"), "System"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ChatChannels::GetChannelName(cases[i].channel), cases[i].name);
  }
}

TEST_F(ChannelsTest, ShieldsAndMentionCandidates) {
  auto g = Store("g", 100, false, 4, kOther);
  g->addMember(9);
  // Member 9 was added after Store, so the channel is saved again before the load reads it.
  IMChannelCtrl::SaveOrUpdateSession(g, false, true);
  channels->LoadAllSessions();

  int called = 0;
  channels->SetShield("g", [&] { ++called; });
  EXPECT_TRUE(IMChannelCtrl::FromDBGetChannelEntity("g")->isShield());
  channels->CancelShield("g", [&] { ++called; });
  EXPECT_FALSE(IMChannelCtrl::FromDBGetChannelEntity("g")->isShield());
  // An unknown channel gets no callback, so the count stays at the 2 from the set and the cancel
  // above.
  channels->SetShield("unknown", [&] { ++called; });
  EXPECT_EQ(called, 2);

  const DBIdList ait = channels->GetAitMemberList("g");
  ASSERT_NE(ait, nullptr);
  // The own user is not offered for a mention, and the others keep the order in which they were
  // added.
  EXPECT_EQ(std::vector<int64_t>(ait->begin(), ait->end()), (std::vector<int64_t>{kOther, 9}));
  EXPECT_EQ(channels->GetAitMemberList("unknown"), nullptr);
}

TEST_F(ChannelsTest, MembersArriveOnceForEveryWaitingCallback) {
  // Answers with one user for each id asked for, so the two members of f come back as two users.
  world->Answer<impb::IMGetUserReq>([](const impb::IMGetUserReq& req) {
    auto rep = std::make_shared<impb::IMGetUserRep>();
    for (int64_t id : req.imuseridlist()) {
      impb::IMUser* u = rep->add_imuserlist();
      u->set_imuserid(id);
    }
    return ChatTestWorld::Replies{rep};
  });
  Store("f", 100);
  channels->LoadAllSessions();
  std::vector<std::string> calls;
  // Queued before the channel is opened, so this callback and those of the open channel wait for
  // the same members. A null list would be noted as -1.
  channels->getChannelMembers("f", [&](const DBEntityList<IMUserEntity>& users) {
    calls.push_back("first:" + std::to_string(users ? users->Count() : -1));
  });
  // Opening twice queues the open channel's own callback twice; only the
  // latest fills the member list.
  channels->SelectChannel("f", nullptr, true);
  channels->SelectChannel("f", nullptr, true);
  ASSERT_TRUE(world->StepUntil([&] { return Opened().listMembers->Count() > 0; }));
  // The wait above ends as soon as the members are in. Settling afterwards gives a second,
  // unwanted call the time to show up in calls.
  ASSERT_TRUE(world->Settle());

  EXPECT_EQ(calls, std::vector<std::string>{"first:2"});
  EXPECT_EQ(Opened().listMembers->Count(), 2);
  EXPECT_TRUE(channels->channelMemberCallbackList.empty());
  const auto ait = Opened().getAitMemberList();
  ASSERT_EQ(ait->Count(), 1);
  EXPECT_EQ((*ait)[0]->IMUserID, kOther);
  EXPECT_NE(Opened().GetMember(kSelf), nullptr);
  EXPECT_EQ(Opened().GetMember(42), nullptr);

  // A members event for a channel nobody waits for is ignored.
  channels->invokeChannelMemberCallback("f", nullptr);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace chat_channels_testing
