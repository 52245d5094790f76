// The chat event queue: order per producer, batches, the one callback and
// what a failing callback costs.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "im/core/im_event_manager.h"
#include "im/core/message.h"

namespace {

using CommonLang::Ref;
using Del = IMEventInfo::EventDelChatSession;

// Drives the shared event queue through raising, delivering and registering. CallEvent only queues
// a record; Update later takes the records in order and hands each to the one registered callback,
// on the thread that called Update. Delete-session events serve as carriers because their channel
// id can hold a marker that tells the records apart. Queue and callback belong to a single
// process-wide manager, so the fixture resets it before and after each test. The last tests leave
// the queue aside and check what the event builders put into a record.
class IMEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { IMEventManager::GetInstance().ResetForTests(); }
  void TearDown() override { IMEventManager::GetInstance().ResetForTests(); }

  static IMEventManager& Events() { return IMEventManager::GetInstance(); }
  static void Raise(const std::string& id) { Events().CallEvent(Del::Create(CommonLang::Str(id))); }
  // Registers a callback that notes each delivered session id.
  static void Record(std::vector<std::string>& seen) {
    // The callback keeps a reference to the vector, so the vector must live until the last Update
    // that can reach this callback. The cast is unchecked: only delete-session events may be
    // raised while it is registered.
    Events().RegistIMEvent([&seen](const Ref<EventBase>& e) {
      seen.push_back(std::string(std::static_pointer_cast<Del>(e)->channelId.view()));
    });
  }
};

TEST_F(IMEventManagerTest, FourProducersKeepTheirOrderAndLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  // No lock is needed although several threads raise: the callback runs inside Update, first on
  // the deliverer's thread and then, after its join, on this one.
  std::vector<std::vector<int>> got(kThreads);
  Events().RegistIMEvent([&got](const Ref<EventBase>& e) {
    const std::string id(std::static_pointer_cast<Del>(e)->channelId.view());
    // An id is the producer and its running number, so "2:17" adds 17 to the third list.
    const size_t colon = id.find(':');
    got[std::stoi(id.substr(0, colon))].push_back(std::stoi(id.substr(colon + 1)));
  });
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) Raise(std::to_string(t) + ":" + std::to_string(i));
    });
  // Deliveries run while the producers still raise.
  std::thread deliverer([] {
    // The 200 passes may all finish while producers are still raising, so this thread alone cannot
    // be relied on to empty the queue.
    for (int i = 0; i < 200; ++i) Events().Update();
  });
  for (auto& p : producers) p.join();
  deliverer.join();
  // Both joins come first: nothing more can be raised, and no other thread is in Update, so this
  // pass picks up all that is left.
  Events().Update();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(got[t].size(), static_cast<size_t>(kEach)) << "producer " << t;
    // Only the order within one producer is promised; how the four streams mix is left open.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(got[t][i], i) << "producer " << t;
  }
  EXPECT_EQ(Events().QueuedCount(), 0u);
}

TEST_F(IMEventManagerTest, ARaiseDuringDeliveryJoinsTheSameBatchAfterTheQueuedOnes) {
  std::vector<std::string> seen;
  Events().RegistIMEvent([&seen](const Ref<EventBase>& e) {
    const std::string id(std::static_pointer_cast<Del>(e)->channelId.view());
    seen.push_back(id);
    // This raise happens while Update is running, so the manager must accept it from inside the
    // callback without blocking. The record goes to the end of the queue, behind "b", and the same
    // Update call still delivers it.
    if (id == "a") Raise("a2");
  });
  Raise("a");
  Raise("b");
  Events().Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a2"}));
  EXPECT_EQ(Events().QueuedCount(), 0u);
}

TEST_F(IMEventManagerTest, WithoutACallbackAPassDropsTheRecords) {
  Raise("lost");
  Events().Update();
  EXPECT_EQ(Events().QueuedCount(), 0u);
  std::vector<std::string> seen;
  // Registering afterwards does not bring the record back: the earlier pass has already thrown it
  // away. A callback therefore has to be in place before the first Update whose events matter.
  Record(seen);
  Events().Update();
  EXPECT_TRUE(seen.empty());
}

TEST_F(IMEventManagerTest, RaisingNeverDelivers) {
  std::vector<std::string> seen;
  Record(seen);
  Raise("x");
  EXPECT_TRUE(seen.empty());
  // The record waits for an Update call, so raising code never runs the callback on its own thread
  // as a side effect.
  EXPECT_EQ(Events().QueuedCount(), 1u);
}

TEST_F(IMEventManagerTest, ASecondCallbackReplacesTheFirst) {
  std::vector<std::string> first, second;
  Record(first);
  Raise("1");
  Events().Update();
  // The record "1" was delivered before the swap and "2" after it, so each list holds exactly one;
  // a record goes to whichever callback is registered at delivery.
  Record(second);
  Raise("2");
  Events().Update();
  EXPECT_EQ(first, (std::vector<std::string>{"1"}));
  EXPECT_EQ(second, (std::vector<std::string>{"2"}));
}

TEST_F(IMEventManagerTest, ACallbackMayReplaceItselfWhileRunning) {
  std::vector<std::string> seen;
  Events().RegistIMEvent([&seen](const Ref<EventBase>&) {
    seen.push_back("old");
    // This replaces the callback that is executing at this moment, so the manager must keep the
    // running one alive until it returns. The second record of the same pass already reaches the
    // new callback, which means the callback is looked up for each record and not once per pass.
    Record(seen);
  });
  Raise("1");
  Raise("2");
  Events().Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"old", "2"}));
}

TEST_F(IMEventManagerTest, AThrowingCallbackLosesOneRecordAndTheNextPassGoesOn) {
  std::vector<std::string> seen;
  Events().RegistIMEvent([&seen](const Ref<EventBase>& e) {
    const std::string id(std::static_pointer_cast<Del>(e)->channelId.view());
    if (id == "bad") throw std::runtime_error("callback failed");
    seen.push_back(id);
  });
  for (const char* id : {"a", "bad", "b", "c"}) Raise(id);
  // The exception passes through Update to its caller. By then "bad" has left the queue, so it is
  // not tried again.
  EXPECT_THROW(Events().Update(), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
  // Four were raised, "a" was delivered and "bad" was lost, which leaves "b" and "c" for the next
  // pass.
  EXPECT_EQ(Events().QueuedCount(), 2u);
  // The lock was let go: another thread can raise.
  std::thread([] { Raise("d"); }).join();
  Events().Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(IMEventManagerTest, BuildersStampTypeAndPayload) {
  const auto error = IMEventInfo::EventError::Create(IMErrorCode::LOGIN_ERROR);
  // Types and codes are compared as plain numbers, so renumbering an enum fails here even though
  // its names still compile.
  EXPECT_EQ(static_cast<int32_t>(error->eventType), 9999);
  EXPECT_EQ(static_cast<int32_t>(error->errorCode), 8192);

  const auto update = IMEventInfo::EventUpdateChatSession::Create(nullptr, false);
  EXPECT_EQ(static_cast<int32_t>(update->eventType), 202);
  EXPECT_FALSE(update->needSort);

  // Null payloads are enough for these rows, because the type number is stamped whatever session,
  // message or list is passed.
  const std::pair<Ref<EventBase>, int32_t> types[] = {
      {IMEventInfo::EventLoginSuccess::Create(), 0},
      {IMEventInfo::EventLoadAllChatSession::Create(nullptr), 100},
      {IMEventInfo::EventLoadSessionMessages::Create(CommonLang::Str("s"), nullptr, 0), 101},
      {IMEventInfo::EventGetUsersInfo::Create(nullptr), 102},
      {IMEventInfo::EventAddChatSession::Create(nullptr), 200},
      {Del::Create(CommonLang::Str("s")), 201},
      {IMEventInfo::EventSendMessageSuccess::Create(CommonLang::Str("s"), Ref<Message>()), 300},
      {IMEventInfo::EventSendMessageFailed::Create(nullptr), 301},
      {IMEventInfo::EventReceivedNewMessage::Create(CommonLang::Str("s"), IMEventInfo::ListOf<Message>()), 302},
      {IMEventInfo::EventGetChannelMembers::Create(CommonLang::Str("s"), IMEventInfo::ListOf<IMUserEntity>()), 400},
      {IMEventInfo::EventNewApplication::Create(nullptr), 401},
      {IMEventInfo::EventAddNewFriend::Create(nullptr), 402},
      {IMEventInfo::EventRemoveFriend::Create(nullptr), 403},
      {IMEventInfo::EventPreviousPage::Create(CommonLang::Str("s"), nullptr, 0), 500},
      {IMEventInfo::EventNextPage::Create(CommonLang::Str("s"), nullptr, 0), 501},
  };
  for (const auto& [record, type] : types) EXPECT_EQ(static_cast<int32_t>(record->eventType), type);
}

TEST_F(IMEventManagerTest, TheTaggedBuilderSetsTagAndPerEventCallback) {
  Ref<EventBase> called;
  // This two-argument form takes a tag and a callback, and leaves the page list null; the form
  // with a list and an index is a different overload.
  const auto record = IMEventInfo::EventNextPage::Create(CommonLang::Str("t"),
                                                         [&called](const Ref<EventBase>& e) { called = e; });
  EXPECT_EQ(static_cast<int32_t>(record->eventType), 501);
  EXPECT_EQ(record->tag.view(), "t");
  EXPECT_EQ(record->messageList, nullptr);
  // The record's own callback is separate from the one registered with the manager. It is called
  // by hand here and receives the record as its argument.
  record->invoke(record);
  EXPECT_EQ(called, record);
}

TEST_F(IMEventManagerTest, PageLoadCarriesACopyAndMessageUpdateTheMessagesSession) {
  auto loaderList = CommonLang::New<CommonLang::List<Ref<Message>>>();
  auto first = CommonLang::New<Message>();
  first->channelId = CommonLang::Str("s1");
  loaderList->Add(first);
  const auto loaded = IMEventInfo::EventLoadSessionMessages::Create(CommonLang::Str("s1"), loaderList, 3);
  loaderList->Add(CommonLang::New<Message>());  // the loader goes on with its own list
  ASSERT_NE(loaded->messageList, nullptr);
  ASSERT_EQ(loaded->messageList->Count(), 1);
  // The list is copied but its messages are not: the event and the loader share the same message
  // objects, so a change to a message is visible through both.
  EXPECT_EQ((*loaded->messageList)[0], first);
  EXPECT_EQ(loaded->index, 3);

  const auto updated = IMEventInfo::EventUpdateMessage::Create(first);
  EXPECT_EQ(static_cast<int32_t>(updated->eventType), 304);
  // The session id is read from the message's channel id, so that field must be set before the
  // event is built.
  EXPECT_EQ(updated->sessionId.view(), "s1");
  EXPECT_EQ(updated->message, first);
}

}  // namespace
