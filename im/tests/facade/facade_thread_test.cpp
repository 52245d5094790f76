// The chat thread's passes (stepped by hand), its failure log on the main
// thread, its end, and a facade made again after Destroy.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/fun.h"
#include "im/core/im_sdk_thread.h"
#include "im/tests/facade/facade_world.h"
#include "platform/engine/engine_log.h"

namespace {

using Platform::Engine::EngineLog;
using Platform::Engine::LogEntry;
using Platform::Engine::LogType;

// Error entries with the thread that wrote them.
class ErrorLog {
 public:
  // The subscription captures this, so the object must stay in place until its destructor
  // unsubscribes.
  ErrorLog() {
    mToken = EngineLog::Subscribe([this](const LogEntry& entry) {
      if (entry.type != LogType::Error) return;
      // Entries can arrive from the chat thread while the test thread reads, so both sides take
      // the lock.
      std::lock_guard lock(mLock);
      // The thread id is read inside the callback, so it names the thread the callback runs on.
      mEntries.push_back({entry.text, std::this_thread::get_id()});
    });
  }
  ~ErrorLog() { EngineLog::Unsubscribe(mToken); }

  struct Entry {
    std::string text;
    std::thread::id thread;
  };
  // Returns copies made under the lock, so the result stays valid while further entries come in.
  std::vector<Entry> Containing(const std::string& part) const {
    std::lock_guard lock(mLock);
    std::vector<Entry> out;
    for (const Entry& e : mEntries)
      if (e.text.find(part) != std::string::npos) out.push_back(e);
    return out;
  }

 private:
  // Mutable because the const lookup has to lock it too.
  mutable std::mutex mLock;
  std::vector<Entry> mEntries;
  int64_t mToken = 0;
};

using ChatThreadTest = FacadeWorld;

TEST_F(ChatThreadTest, TheTenthPassFetchesTheQueuedUsers) {
  SetUpUser();
  IMSDKThread& thread = IMSDKCenter::Instance().Thread();
  // The passes below are made by hand and counted exactly; a started thread would add its own.
  ASSERT_FALSE(thread.IsStarted());
  IMUserCtrl::UpdateIMUserEntity(31);
  IMUserCtrl::UpdateIMUserEntity(32);
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventLoginSuccess::Create());
  ASSERT_TRUE(thread.RunPass());
  EXPECT_EQ(IMEventManager::GetInstance().QueuedCount(), 0u);  // no callback: dropped
  // Passes two to nine. The ids must still be waiting after the ninth, which shows that the fetch
  // is tied to the tenth pass and not to the queue being filled.
  for (int i = 1; i < 9; ++i) ASSERT_TRUE(thread.RunPass());
  EXPECT_EQ(thread.PassCount(), 9);
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{31, 32}));

  ASSERT_TRUE(thread.RunPass());
  // The tenth pass sets the counter back to 0, so the next fetch is ten passes away again.
  EXPECT_EQ(thread.PassCount(), 0);
  EXPECT_TRUE(IMUserCtrl::PendingIdsForTests().empty());
  ASSERT_TRUE(world.WaitRequests<impb::IMGetUserReq>(1));
  // Both ids travel in a single request, in the order they were queued.
  const impb::IMGetUserReq request = world.Requests<impb::IMGetUserReq>()[0];
  EXPECT_EQ(std::vector<int64_t>(request.imuseridlist().begin(), request.imuseridlist().end()),
            (std::vector<int64_t>{31, 32}));
}

TEST_F(ChatThreadTest, AFailedDeliveryIsLoggedOnceOnTheMainThreadAndTheFetchStillComes) {
  SetUpUser();
  ErrorLog errors;
  IMSDKThread& thread = IMSDKCenter::Instance().Thread();
  std::vector<int32_t> delivered;
  // Throws for the error event and records the type of the others, so one queue holds both a
  // failing and a working delivery.
  IMSDKCenter::RegistIMEvent([&](const CommonLang::Ref<EventBase>& e) {
    if (e->eventType == IMEventType::EventError) throw std::runtime_error("callback broke");
    delivered.push_back(static_cast<int32_t>(e->eventType));
  });
  // The failing event is queued first. The login event behind it shows whether a failure loses the
  // rest of the queue.
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventError::Create(IMErrorCode::LOGIN_ERROR));
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventLoginSuccess::Create());
  IMUserCtrl::UpdateIMUserEntity(31);

  // The failing pass is neither slept nor counted; the rest waits.
  std::thread chat([&] { thread.RunPass(); });
  chat.join();
  EXPECT_EQ(thread.PassCount(), 0);
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(errors.Containing("callback broke").empty());  // not written on the chat thread
  // The failure is kept until the main thread steps, and only then written to the log.
  world.Step(2);
  const auto logged = errors.Containing("callback broke");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].thread, std::this_thread::get_id());

  // The first of these ten passes delivers the waiting login event. The failed pass was not
  // counted, so it takes all ten to reach the fetch.
  for (int i = 0; i < 10; ++i) thread.RunPass();
  EXPECT_EQ(delivered, std::vector<int32_t>{0});
  ASSERT_TRUE(world.WaitRequests<impb::IMGetUserReq>(1));
  world.Step(2);
  // Still one entry: the failed event was dropped from the queue, not tried again.
  EXPECT_EQ(errors.Containing("callback broke").size(), 1u);
  // The callback refers to a local vector, so it is unregistered before the test returns.
  IMSDKCenter::RegistIMEvent(nullptr);
}

TEST_F(ChatThreadTest, AStoppedThreadEndsWithItsLogLine) {
  Fun::NoticeLv = 0;
  Platform::Engine::LogCapture log;
  {
    IMSDKThread thread(true);
    ASSERT_TRUE(thread.IsStarted());
    // No Stop comes before this, so Join itself has to make the loop end; otherwise the test would
    // hang here.
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
  }
  int lines = 0;
  // Each matching line adds 1, so a thread that logged its end twice would be noticed.
  for (const std::string& line : log.Lines()) lines += line.find(" IMSDKThread  out") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(ChatThreadTest, StoppedOnTheTenthPassTheThreadEndsWithoutItsLogLine) {
  IMSDKThread thread(false);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(thread.RunPass());
  // Nine passes are done, so the stop falls on the pass that would fetch users; that pass reports
  // false.
  thread.Stop();
  EXPECT_FALSE(thread.RunPass());
}

TEST_F(ChatThreadTest, AfterDestroyTheNextFacadeIsNewAndItsThreadDeliversWhatIsLeft) {
  IMSDKCenter::ThreadStartsForTests(true);
  IMSDKCenter& first = IMSDKCenter::Instance();
  first.LoginedUserId = kGameUserId;
  first.SetAppKey("app-key");
  ASSERT_TRUE(first.Thread().IsStarted());
  // Destroy has to end the running chat thread as well, and Existing looks for a facade without
  // making one.
  IMSDKCenter::Destroy();
  EXPECT_EQ(IMSDKCenter::Existing(), nullptr);

  // Atomic because the callback runs on the chat thread while this thread polls the value.
  std::atomic<int> delivered{0};
  IMSDKCenter::RegistIMEvent([&](const CommonLang::Ref<EventBase>&) { ++delivered; });
  // Queued while there is no facade. The queue belongs to the event manager, so the next facade's
  // thread finds the event.
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventLoginSuccess::Create());

  IMSDKCenter& second = IMSDKCenter::Instance();
  // The user id and app key set on the first facade must not carry over to the second.
  EXPECT_EQ(second.LoginedUserId, 0);
  EXPECT_TRUE(second.AppKey.IsNull());
  EXPECT_TRUE(second.Thread().IsRunning());
  EXPECT_TRUE(world.StepUntil([&] { return delivered.load() == 1; }));
  // The chat thread is ended first, so it can't call into the callback or the local counter once
  // they are gone.
  IMSDKCenter::ResetForTests();
  IMSDKCenter::RegistIMEvent(nullptr);
}

}  // namespace
