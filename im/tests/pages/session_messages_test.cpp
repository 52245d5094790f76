// The event-raising session loader: newest and located loads, older and
// newer pages, their offsets, end flags, indexes and events, and the
// requests it drops.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "im/tests/pages/pages_fixture.h"

namespace im_pages_testing {
namespace {

// Seeds numbered messages into the store, asks one SessionMessages loader for a load or a page,
// and checks the events that Settle returns together with the loader's flags and list. Lists run
// newest first and a page holds at most 30 rows, so the tables sit around that number. A load
// picks the session and the mode; later page requests extend the same list at its older or newer
// side. Requests run on a worker while events wait for delivery, which is why a test settles or
// waits for idle before it goes on.
constexpr int32_t kLoad = 101;
constexpr int32_t kPrevious = 500;
constexpr int32_t kNext = 501;

class SessionMessagesTest : public PagesTest {
 protected:
  Ref<SessionMessages> loader = SessionMessages::Create("panel");
};

// A short page proves that nothing older is left, so 29 rows set IsTop while exactly 30 do not,
// because a full page cannot tell. An empty session sets neither flag, yet still raises its one
// load event.
TEST_F(SessionMessagesTest, NewestLoadTable) {
  struct Case {
    int stored;
    int listed;
    bool isTop;
    bool isEnd;
  };
  const Case cases[] = {{0, 0, false, false}, {1, 1, true, true}, {29, 29, true, true},
                        {30, 30, false, true}, {45, 30, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    // Store and loader are shared by all passes of the loop, so each case needs a session of its
    // own to keep its row count.
    const std::string session = "n" + std::to_string(c.stored);
    Seed(session, 0, c.stored - 1);
    loader->loadSessionMessages(session, Str(), 0);
    const auto events = Settle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kLoad);
    EXPECT_EQ(events[0].sessionId, session);
    EXPECT_EQ(events[0].index, -1);
    // With 45 stored the newest is 44 and 30 are listed, so the ids run from 44 down to 15.
    EXPECT_EQ(events[0].ids, Range(session, c.stored - 1, c.stored - c.listed));
    EXPECT_EQ(loader->IsTop(), c.isTop);
    EXPECT_EQ(loader->IsEnd(), c.isEnd);
    EXPECT_EQ(loader->LoadType(), SessionMessages::LOAD_TYPE_TIME);
    EXPECT_FALSE(loader->IsLoading());
  }
}

// The first page was full, so IsTop is still false and the older request goes out. Its empty
// answer raises no event and must also clear the loading state, or the second request further down
// would be dropped.
TEST_F(SessionMessagesTest, ThirtyRowsFirstPreviousPageFindsNothingAndStaysOpen) {
  Seed("s", 0, 29);
  loader->loadSessionMessages("s", Str(), 0);
  Settle();
  loader->prviousPage("s");
  EXPECT_TRUE(Settle().empty());
  EXPECT_FALSE(loader->IsTop());
  EXPECT_FALSE(loader->IsLoading());
  // Still open: a message stored meanwhile below the page is found next.
  auto older = Msg("s", 0);
  // The id and time are replaced so that this row is a new one, older than the listed page.
  older->messageId = "s-old";
  older->messageTime = 5;
  db->SaveOrUpdateMessage(older);
  // One row is a short page, so this time there is an event and IsTop turns true.
  loader->prviousPage("s");
  const auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ids, std::vector<std::string>{"s-old"});
  EXPECT_TRUE(loader->IsTop());
}

// The 65 rows come as 64 to 35, 34 to 5 and 4 to 0. The last page has five rows, fewer than 30,
// and that sets IsTop.
TEST_F(SessionMessagesTest, OlderPagesGoBehindUntilAShortPage) {
  Seed("s", 0, 64);
  loader->loadSessionMessages("s", Str(), 0);
  Settle();
  loader->prviousPage("s");
  auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kPrevious);
  // The index is the place of the page's first row in the whole list: 30 after one full page, 60
  // after two.
  EXPECT_EQ(events[0].index, 30);
  EXPECT_EQ(events[0].ids, Range("s", 34, 5));
  EXPECT_FALSE(loader->IsTop());
  loader->prviousPage("s");
  events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].index, 60);
  EXPECT_EQ(events[0].ids, Range("s", 4, 0));
  EXPECT_TRUE(loader->IsTop());
  loader->prviousPage("s");  // at the top: ignored
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(Ids(loader->Messages()), Range("s", 64, 0));
}

// A located load lists the asked time and up to 29 rows newer than it, taking the nearest ones and
// not the newest of the session. For message 10 of 100 that gives 39 down to 10, with the target
// last at index 29. With 50 stored and message 30 asked for, only 20 rows exist, so the index is
// 19 and IsEnd is set.
TEST_F(SessionMessagesTest, JumpTable) {
  struct Case {
    const char* name;
    int stored;
    int target;          // the located message
    int64_t time;        // the time asked for
    int32_t index;       // of the load event
    int newest, oldest;  // what is listed, newest first
    bool isEnd;
  };
  // In the last case the time lies past message 5, so the page is 49 to 20, the target is not in
  // it and the index is -1. IsEnd stays false there because 30 rows make a full page, although 49
  // is the newest stored.
  const Case cases[] = {
      {"few newer", 50, 30, TimeOf(30), 19, 49, 30, true},
      {"many newer", 100, 10, TimeOf(10), 29, 39, 10, false},
      {"newest itself", 50, 49, TimeOf(49), 0, 49, 49, true},
      {"time past the message", 50, 5, TimeOf(20), -1, 49, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three cases store 50 rows, so the target number is needed as well to keep the session names
    // apart.
    const std::string session = std::string("j") + std::to_string(c.stored) + "-" + std::to_string(c.target);
    Seed(session, 0, c.stored - 1);
    loader->loadSessionMessages(session, IdOf(session, c.target), c.time);
    const auto events = Settle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kLoad);
    EXPECT_EQ(events[0].index, c.index);
    EXPECT_EQ(events[0].ids, Range(session, c.newest, c.oldest));
    EXPECT_EQ(loader->LoadType(), SessionMessages::LOAD_TYPE_LOCATION);
    EXPECT_EQ(loader->IsEnd(), c.isEnd);
    // A short located page says nothing of older messages.
    EXPECT_FALSE(loader->IsTop());
  }
}

// After a located load each direction keeps its own offset. The older side starts at 1, just past
// the located message, so the event index is 1 although row 29 stands at position 20 of the joined
// list.
TEST_F(SessionMessagesTest, JumpWithFewNewerEndsThatSideAndPagesOlderFromTheMessage) {
  Seed("s", 0, 49);
  loader->loadSessionMessages("s", IdOf("s", 30), TimeOf(30));
  Settle();
  ASSERT_TRUE(loader->IsEnd());
  loader->nextPage("s");  // at the end: ignored
  EXPECT_TRUE(Settle().empty());
  loader->prviousPage("s");
  auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kPrevious);
  EXPECT_EQ(events[0].index, 1);  // the located message is not read again
  EXPECT_EQ(events[0].ids, Range("s", 29, 0));
  // Rows 29 to 0 are a full page of 30, so the top is not yet known to be reached.
  EXPECT_FALSE(loader->IsTop());
  EXPECT_EQ(Ids(loader->Messages()), Range("s", 49, 0));
}

// Newer rows are put before the listed ones while their index counts how many rows the newer side
// has already read: 30, 60, then 90. The load covers 39 to 10, the pages 69 to 40 and 99 to 70.
TEST_F(SessionMessagesTest, NewerPagesGoToTheFront) {
  Seed("s", 0, 99);
  loader->loadSessionMessages("s", IdOf("s", 10), TimeOf(10));
  Settle();
  loader->nextPage("s");
  auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kNext);
  EXPECT_EQ(events[0].index, 30);
  EXPECT_EQ(events[0].ids, Range("s", 69, 40));
  EXPECT_FALSE(loader->IsEnd());
  loader->nextPage("s");
  Settle();
  // The page before was full, so IsEnd did not stop this request. Unlike an empty older page, an
  // empty newer one does raise an event, without a list.
  loader->nextPage("s");  // no rows left: an event all the same
  events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kNext);
  EXPECT_EQ(events[0].index, 90);
  EXPECT_FALSE(events[0].hasList);
  // The older direction is untouched by the newer pages and still continues from message 10.
  loader->prviousPage("s");
  events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ids, Range("s", 9, 0));
  EXPECT_EQ(Ids(loader->Messages()), Range("s", 99, 0));
}

// A newest load already begins at the newest row, so there is no newer side to page. The ignored
// request must not leave the loader marked as loading, or the older page after it would be dropped
// too.
TEST_F(SessionMessagesTest, NextPageInNewestModeIsIgnoredAndBlocksNothing) {
  Seed("s", 0, 44);
  loader->nextPage("s");  // before any load
  loader->loadSessionMessages("s", Str(), 0);
  Settle();
  loader->nextPage("s");
  EXPECT_TRUE(Settle().empty());
  loader->prviousPage("s");
  const auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kPrevious);
  EXPECT_EQ(events[0].ids, Range("s", 14, 0));
}

// The loader serves the session of its last load. Both directions would have rows to read here, so
// the silence comes from the session id alone.
TEST_F(SessionMessagesTest, PageRequestsForAnotherSessionAreIgnored) {
  Seed("s", 0, 99);
  Seed("t", 0, 99);
  loader->loadSessionMessages("s", IdOf("s", 10), TimeOf(10));
  Settle();
  loader->prviousPage("t");
  loader->nextPage("t");
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(loader->SessionID(), "s");
  EXPECT_FALSE(loader->IsLoading());
}

// Holds every store statement stepped off the test thread until opened.
class WorkerGate {
 public:
  // The hook lets the constructing thread through, since the test itself may use the store and
  // would otherwise block on a gate that it alone can open.
  WorkerGate() {
    DataBase::SetStepHookForTests([this, test = std::this_thread::get_id()](std::string_view) {
      if (std::this_thread::get_id() == test) return;
      std::unique_lock lock(mLock);
      mEntered = true;
      mChanged.notify_all();
      mChanged.wait(lock, [&] { return mOpen; });
    });
  }
  // The order matters: the hook uses this object's lock and flags, so workers are let go and
  // waited for before the hook is removed and the members die.
  ~WorkerGate() {
    Open();
    EXPECT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
    DataBase::SetStepHookForTests(nullptr);
  }
  // Until a worker waits at the gate.
  bool WaitEntered() {
    // mEntered is never cleared, so a worker that arrived before this call counts too. False means
    // that none came within ten seconds.
    std::unique_lock lock(mLock);
    return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mEntered; });
  }
  // The gate opens once and stays open, so later statements pass without waiting.
  void Open() {
    std::lock_guard lock(mLock);
    mOpen = true;
    mChanged.notify_all();
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mEntered = false;
  bool mOpen = false;
};

TEST_F(SessionMessagesTest, RequestsWhileLoadingAreIgnored) {
  Seed("s", 0, 99);
  {
    // The gate's destructor at the end of this block opens it and waits for the load to finish, so
    // the block must close before Settle.
    WorkerGate gate;
    loader->loadSessionMessages("s", IdOf("s", 10), TimeOf(10));
    // The loader counts as loading from the moment the load is asked for, not from when a worker
    // picks it up.
    loader->prviousPage("s");  // before the item runs
    ASSERT_TRUE(gate.WaitEntered());
    loader->prviousPage("s");  // while it reads
    loader->nextPage("s");
    EXPECT_EQ(loader->SessionID(), "s");  // answers meanwhile
  }
  auto events = Settle();
  // A single event shows that the three page requests were dropped and not kept for later.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kLoad);
  // Once the load has reported, both directions answer again.
  loader->nextPage("s");
  events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kNext);
  loader->prviousPage("s");
  events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kPrevious);
}

TEST_F(SessionMessagesTest, ANewLoadStartsOverAndDropsTheOlderOnesResult) {
  Seed("s", 0, 99);
  Seed("t", 0, 9);
  loader->loadSessionMessages("s", Str(), 0);
  loader->loadSessionMessages("t", Str(), 0);
  // The first load may or may not have run before the second one replaced it, so the checks look
  // at the last event and the final list.
  const auto events = Settle();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().sessionId, "t");
  EXPECT_EQ(events.back().ids, Range("t", 9, 0));
  EXPECT_EQ(Ids(loader->Messages()), Range("t", 9, 0));
  EXPECT_TRUE(loader->IsTop());
}

TEST_F(SessionMessagesTest, TheLoadEventKeepsItsListWhenLaterPagesArrive) {
  Seed("s", 0, 59);
  loader->loadSessionMessages("s", Str(), 0);
  // The page request would be dropped while the load runs. Waiting for the worker is enough to
  // have it accepted; both events are collected by Settle afterwards.
  ASSERT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
  loader->prviousPage("s");
  ASSERT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
  const auto events = Settle();
  ASSERT_EQ(events.size(), 2u);
  // The loader's own list has 60 rows by now, so an event that shared it would show more than its
  // 30.
  EXPECT_EQ(events[0].ids, Range("s", 59, 30));
  EXPECT_EQ(events[1].ids, Range("s", 29, 0));
}

// The failed read still ends as a normal load event with an empty list, so a waiting caller gets
// an answer and the loader is free again.
TEST_F(SessionMessagesTest, AClosedStoreGivesAnEmptyLoad) {
  db->Clear();
  loader->loadSessionMessages("s", Str(), 0);
  const auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].index, -1);
  EXPECT_TRUE(events[0].ids.empty());
  EXPECT_FALSE(loader->IsLoading());
}

TEST_F(SessionMessagesTest, AStoreDestroyedUnderALoadStaysAliveForIt) {
  Seed("s", 0, 9);
  // A weak pointer watches the store without keeping it alive, so that expiry at the end shows
  // nobody else holds it.
  std::weak_ptr<DBManager> old = db;
  loader->loadSessionMessages("s", Str(), 0);
  DBManager::Destroy();  // as a logout does, whether or not the item has read
  db.reset();
  const auto events = Settle();
  ASSERT_EQ(events.size(), 1u);
  // Both results are right, depending on whether the worker read before or after the store was
  // destroyed.
  EXPECT_TRUE(events[0].ids.empty() || events[0].ids == Range("s", 9, 0));
  EXPECT_TRUE(old.expired());  // the item let go of it when it ended
}

// Uses no fixture, because no engine runtime may exist here. It therefore sets up the data path,
// store and user folder itself and puts them back at the end.
TEST(SessionMessagesWithoutEngineTest, LoadsOnItsOwnWorker) {
  ASSERT_EQ(Platform::Engine::Runtime::Current(), nullptr);
  CommonLang::testing::TempDir dir;
  const std::string oldRoot = Platform::Engine::Application::PersistentDataPath();
  Platform::Engine::Application::SetPersistentDataPath(dir.Path().string());
  DBManager::ResetForTests();
  IMEventManager::GetInstance().ResetForTests();
  FileTools::InitlizedUserFilePath(8);
  auto db = DBManager::GetInstance();
  db->CreateDB();
  for (int i = 0; i < 3; ++i) db->SaveOrUpdateMessage(Msg("s", i));

  auto loader = SessionMessages::Create("panel");
  loader->loadSessionMessages("s", Str(), 0);
  ASSERT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
  std::vector<std::string> got;
  // The handler is registered after the load has finished, and still gets the event, because
  // events wait in the manager until Update raises them.
  IMEventManager::GetInstance().RegistIMEvent([&got](const Ref<EventBase>& e) {
    if (auto* load = dynamic_cast<IMEventInfo::EventLoadSessionMessages*>(e.get())) got = Ids(load->messageList);
  });
  IMEventManager::GetInstance().Update();
  EXPECT_EQ(got, Range("s", 2, 0));

  IMEventManager::GetInstance().ResetForTests();
  DBManager::ResetForTests();
  FileTools::ResetForTests();
  Platform::Engine::Application::SetPersistentDataPath(oldRoot);
}

}  // namespace
}  // namespace im_pages_testing
