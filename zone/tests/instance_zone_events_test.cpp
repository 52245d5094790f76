/*
 * Exercises the points where a zone meets the outside: its event lists, the quest adapter, the
 * messages to and from the game server, and the helper that tests and removes list entries. Quest
 * requests go straight to the adapter, but quest results come back as tasks that wait in the zone
 * until its next Update. Messages are handed to subscribers and also remembered as the last one
 * sent or received. Tests that need a zone make their own, so no handlers or tasks carry over
 * between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/do_and_remove_collection.h"
#include "zone/server/zone_server_messages.h"
#include "zone/instance/i_quest_adapter.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/units/instance_player.h"
#include "zone/tests/support/recording_listener.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Subscribes a do-nothing callback and keeps a reader of the count.
template <class L>
void AddNoop(L& list, std::vector<std::function<int32_t()>>& counts) {
  // One callback fits handlers of any signature: it accepts whatever arguments come and returns a
  // default value of the handler's own result type, which also works when that type is void.
  list.Add([](auto&&...) { return typename L::Handler::result_type(); });
  // The reader holds a reference to the zone's list, not a copy, so it sees later changes and must
  // not be called once the zone is gone.
  counts.push_back([&list] { return list.Count(); });
}

TEST(InstanceZoneEventsTest, ClearEventsDropsEveryHandler) {
  auto zone = MakeTestZone();
  InstanceZone& z = *zone;
  std::vector<std::function<int32_t()>> counts;
  AddNoop(z.OnUpdate(), counts);
  AddNoop(z.OnInit(), counts);
  AddNoop(z.OnObjectPosChanged(), counts);
  AddNoop(z.OnObjectSpaceChanged(), counts);
  AddNoop(z.OnObjectAreaChanged(), counts);
  AddNoop(z.OnPostEvent(), counts);
  AddNoop(z.OnSendMessageToGS(), counts);
  AddNoop(z.OnRecvMessageFromGS(), counts);
  AddNoop(z.OnSendEventB2R(), counts);
  AddNoop(z.OnUnitActivated(), counts);
  AddNoop(z.OnUnitAdded(), counts);
  AddNoop(z.OnUnitRemoved(), counts);
  AddNoop(z.OnUnitLaunchSkill(), counts);
  AddNoop(z.OnUnitDead(), counts);
  AddNoop(z.OnUnitDamage(), counts);
  AddNoop(z.OnUnitRebirth(), counts);
  AddNoop(z.OnUnitGotInstanceItem(), counts);
  AddNoop(z.OnUnitGotInventoryItem(), counts);
  AddNoop(z.OnUnitLostInventoryItem(), counts);
  AddNoop(z.OnUnitUseItem(), counts);
  AddNoop(z.OnUnitGotBuff(), counts);
  AddNoop(z.OnUnitGotMoney(), counts);
  AddNoop(z.OnUnitPickUnit(), counts);
  AddNoop(z.OnBuffAccounting(), counts);
  AddNoop(z.OnGameOver(), counts);
  AddNoop(z.OnHandleObjectAction(), counts);
  AddNoop(z.OnHandleAction(), counts);
  AddNoop(z.OnTryPickItem(), counts);
  AddNoop(z.OnFinishPickItem(), counts);
  AddNoop(z.OnItemAdded(), counts);
  AddNoop(z.OnPlayerReady(), counts);
  AddNoop(z.OnQuestAccepted(), counts);
  AddNoop(z.OnQuestCommitted(), counts);
  AddNoop(z.OnQuestDropped(), counts);
  AddNoop(z.OnQuestStatusChanged(), counts);
  // Guards the list above against a dropped line. An event added to the zone needs a line there
  // and a higher number here.
  ASSERT_EQ(counts.size(), 35u);
  // Exactly 1 each also shows that no two accessors hand out the same list, which would then count
  // 2.
  for (const auto& c : counts) EXPECT_EQ(c(), 1);
  z.ClearEvents();
  for (const auto& c : counts) EXPECT_EQ(c(), 0);
}

// Writes each request down as one line of text, so a test can compare the whole sequence at once.
// Only the accept line includes the player.
class RecordingQuestAdapter : public CommonLang::Object, public IQuestAdapter {
 public:
  explicit RecordingQuestAdapter(InstanceZone* zone) : IQuestAdapter(zone) {}
  void DoAcceptQuest(const Str& player, const Str& quest, const Str& args) override {
    calls.push_back(player.str() + " accept " + quest.str() + " " + args.str());
  }
  void DoCommitQuest(const Str&, const Str& quest, const Str&) override {
    calls.push_back("commit " + quest.str());
  }
  void DoDropQuest(const Str&, const Str& quest, const Str&) override {
    calls.push_back("drop " + quest.str());
  }
  void DoUpdateQuestStatus(const Str&, const Str& quest, const Str& key,
                           const Str& value) override {
    calls.push_back("status " + quest.str() + " " + key.str() + "=" +
                    value.str());
  }
  // Only counts, so the test can still read the adapter after the zone has disposed of it.
  void Dispose() override { ++disposed; }
  std::vector<std::string> calls;
  int disposed = 0;
};

class TestPlayer : public InstancePlayer {
 public:
  // The name "p" is what the adapter should receive as the player's id, as in "p accept q1 x".
  TestPlayer(CreateKey key, InstanceZone& zone)
      : InstancePlayer(key, zone, CommonLang::New<UnitInfo>(), "p", 1, 1) {}
};

TEST(InstanceZoneEventsTest, QuestRequestsGoToTheAdapterWhenThereIsOne) {
  auto zone = MakeTestZone();
  // A player's id towards the game server is its name.
  auto player = InstanceUnit::Create<TestPlayer>(*zone);
  zone->doAcceptQuest(*player, "q1", "x");  // no adapter: nothing
  auto adapter = New<RecordingQuestAdapter>(zone.get());
  zone->QuestAdapter(adapter);
  zone->doAcceptQuest(*player, "q1", "x");
  zone->doCommitQuest(*player, "q1", "");
  zone->doDropQuest(*player, "q2", "");
  zone->doUpdateQuestStatus(*player, "q3", "k", "v");
  // One accept line only: the request made before there was an adapter was dropped, not saved up
  // for later.
  EXPECT_EQ(adapter->calls,
            (std::vector<std::string>{"p accept q1 x", "commit q1", "drop q2", "status q3 k=v"}));
  // Disposing the zone disposes the adapter once and lets go of it; the test's own reference keeps
  // the object alive for the checks.
  zone->Dispose();
  EXPECT_EQ(adapter->disposed, 1);
  EXPECT_EQ(zone->QuestAdapter(), nullptr);
}

TEST(InstanceZoneEventsTest, QuestResultsAreZoneTasksRunByTheNextTick) {
  auto zone = MakeTestZone();
  auto adapter = New<RecordingQuestAdapter>(zone.get());
  // The adapter was never set on the zone. The result finds its way through the zone passed to the
  // constructor, and lands in the same queue as the three direct calls.
  adapter->OnQuestAcceptedHandler("uuid", "q");
  zone->gs_OnQuestCommitted("uuid", "q");
  zone->gs_OnQuestDropped("uuid", "q");
  zone->gs_OnQuestStatusChanged("uuid", "q", "k", "v");
  EXPECT_EQ(zone->PendingTaskCount(), 4);
  int ran = 0;
  // Queued behind the four quest tasks, so it runs only if those, finding no player, do not stop
  // the queue.
  zone->queueTask([&](InstanceZone&) { ++ran; });
  zone->Update(33);
  // Drained at a fixed point of every tick, never left to grow; the
  // registry keeps no players, so the quest tasks find none.
  EXPECT_EQ(zone->PendingTaskCount(), 0);
  EXPECT_EQ(ran, 1);
}

TEST(InstanceZoneEventsTest, TheSimpleAdapterHandsItsAnswersToItsZone) {
  auto zone = MakeTestZone();
  SimpleInstanceZoneFactory factory;
  Ref<IQuestAdapter> adapter = factory.CreateQuestAdapter(*zone);
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->Zone(), zone.get());
  adapter->OnQuestAcceptedHandler("uuid", "q");
  EXPECT_EQ(zone->PendingTaskCount(), 1);
}

TEST(InstanceZoneEventsTest, GameServerMessages) {
  auto zone = MakeTestZone();
  zone->SendMessageToGameServer("hello");  // no subscriber
  ASSERT_NE(zone->LastSentMessageB2R(), nullptr);
  EXPECT_EQ(zone->LastSentMessageB2R()->Message, Str("hello"));

  std::vector<SendMessageB2R*> sent;
  zone->OnSendMessageToGS().Add([&](InstanceZone&, SendMessageB2R& m) { sent.push_back(&m); });
  zone->SendMessageToGameServer("again");
  ASSERT_EQ(sent.size(), 1u);
  // The subscriber gets the very object the zone remembers, not a copy.
  EXPECT_EQ(sent[0], zone->LastSentMessageB2R().get());

  std::vector<SendMessageR2B*> received;
  zone->OnRecvMessageFromGS().Add([&](InstanceZone&, SendMessageR2B* m) { received.push_back(m); });
  auto first = New<SendMessageR2B>("in");
  zone->RecvMessageFromGameServer(first);
  // A null message still reaches the subscribers, but it does not replace the last one received,
  // which remains `first`.
  zone->RecvMessageFromGameServer(nullptr);
  EXPECT_EQ(received, (std::vector<SendMessageR2B*>{first.get(), nullptr}));
  EXPECT_EQ(zone->LastRecvMessageR2B(), first);

  int events = 0;
  zone->OnSendEventB2R().Add([&](InstanceZone&, SendEventB2R& m) {
    ++events;
    EXPECT_EQ(m.evt, nullptr);
  });
  // Without a payload the event is raised all the same, so handlers must expect a null `evt`.
  zone->SendEventToGameServer(nullptr);
  EXPECT_EQ(events, 1);
}

TEST(InstanceZoneEventsTest, UpdateAndRemoveTestsLastFirstAndRemovesAfterTheWalk) {
  CommonLang::List<std::string> list{"a", "b", "c"};
  std::vector<std::string> seen;
  // True means remove. The count stays 3 during every call, so the callback can rely on an
  // unchanged list until the walk is over.
  DoAndRemoveCollection::UpdateAndRemove(list, [&](std::string& s) {
    seen.push_back(s);
    EXPECT_EQ(list.Count(), 3);
    return s != "b";
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b", "a"}));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], "b");

  std::list<int> linked{1, 2, 3, 4};
  std::vector<int> visited;
  // From the back, the values become 40, 30, 20 and 10. 40 and 20 divide by 20 and go; 10 and 30
  // stay, with their new values and in their old order.
  DoAndRemoveCollection::UpdateAndRemove(linked, [&](int& v) {
    visited.push_back(v);
    v *= 10;  // the test may change the element
    return v % 20 == 0;
  });
  EXPECT_EQ(visited, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(linked, (std::list<int>{10, 30}));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
