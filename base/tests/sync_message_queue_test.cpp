#include "base/containers/sync_message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace CommonLang {
namespace {

// Collects delivered items; safe to call from several threads.
class Recorder {
 public:
  void operator()(int item) {
    std::lock_guard<std::mutex> lock(mLock);
    mItems.push_back(item);
  }
  std::vector<int> Items() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mItems;
  }

 private:
  mutable std::mutex mLock;
  std::vector<int> mItems;
};

TEST(SyncMessageQueueTest, ProcessMessagesOnAnEmptyQueueDoesNotCallTheCallback) {
  SyncMessageQueue<int> q;
  int calls = 0;
  q.ProcessMessages([&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(q.Count(), 0);
}

TEST(SyncMessageQueueTest, ProcessMessagesDeliversOldestFirstOnce) {
  SyncMessageQueue<std::unique_ptr<int>> q;
  for (int i = 1; i <= 3; ++i) q.Enqueue(std::make_unique<int>(i));
  EXPECT_EQ(q.Count(), 3);
  std::vector<int> got;
  q.ProcessMessages([&](const std::unique_ptr<int>& p) { got.push_back(*p); });
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.Count(), 0);
  q.ProcessMessages([&](const std::unique_ptr<int>& p) { got.push_back(*p); });
  EXPECT_EQ(got.size(), 3u);
}

TEST(SyncMessageQueueTest, ItemsQueuedByTheCallbackAreDeliveredBySameDrain) {
  SyncMessageQueue<int> q;
  q.Enqueue(1);
  std::vector<int> got;
  q.ProcessMessages([&](int item) {
    got.push_back(item);
    if (item < 3) q.Enqueue(item + 1);
  });
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.Count(), 0);
}

TEST(SyncMessageQueueTest, ListenerReceivesTheItemBeforeEnqueueReturns) {
  SyncMessageQueue<int> q;
  std::vector<int> got;
  q.SetListener([&](const int& item) { got.push_back(item); });
  EXPECT_TRUE(static_cast<bool>(q.Listener()));
  q.Enqueue(7);
  EXPECT_EQ(got, (std::vector<int>{7}));
  EXPECT_EQ(q.Count(), 0);

  q.SetListener(nullptr);
  EXPECT_FALSE(static_cast<bool>(q.Listener()));
  q.Enqueue(8);
  EXPECT_EQ(got, (std::vector<int>{7}));
  EXPECT_EQ(q.Count(), 1);
}

TEST(SyncMessageQueueTest, ItemsQueuedBeforeTheListenerArriveWithTheNextEnqueue) {
  SyncMessageQueue<int> q;
  q.Enqueue(1);
  q.Enqueue(2);
  std::vector<int> got;
  q.SetListener([&](const int& item) { got.push_back(item); });
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(q.Count(), 2);
  q.Enqueue(3);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.Count(), 0);
}

TEST(SyncMessageQueueTest, ListenerMayQueueIntoItsOwnQueue) {
  SyncMessageQueue<int> q;
  std::vector<int> got;
  q.SetListener([&](const int& item) {
    got.push_back(item);
    if (item < 100) q.Enqueue(item + 100);
  });
  q.Enqueue(1);
  EXPECT_EQ(got, (std::vector<int>{1, 101}));
  EXPECT_EQ(q.Count(), 0);
}

TEST(SyncMessageQueueTest, ClearDiscardsWithoutCallingAnyCallback) {
  SyncMessageQueue<int> q;
  q.Enqueue(1);
  q.Enqueue(2);
  int calls = 0;
  q.SetListener([&](const int&) { ++calls; });
  q.Clear();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_EQ(calls, 0);
  q.ProcessMessages([&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(SyncMessageQueueTest, FailingCallbackKeepsTheItemsBehindIt) {
  SyncMessageQueue<int> q;
  for (int i = 1; i <= 3; ++i) q.Enqueue(i);
  std::vector<int> got;
  auto failOnTwo = [&](int item) {
    got.push_back(item);
    if (item == 2) throw std::runtime_error("bad item");
  };
  EXPECT_THROW(q.ProcessMessages(failOnTwo), std::runtime_error);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  EXPECT_EQ(q.Count(), 1);
  got.clear();
  q.ProcessMessages(failOnTwo);
  EXPECT_EQ(got, (std::vector<int>{3}));
}

TEST(SyncMessageQueueTest, FailingListenerFailsEnqueueAndKeepsTheRest) {
  SyncMessageQueue<int> q;
  for (int i = 1; i <= 3; ++i) q.Enqueue(i);
  std::vector<int> got;
  q.SetListener([&](const int& item) {
    got.push_back(item);
    if (item == 2) throw std::runtime_error("bad item");
  });
  EXPECT_THROW(q.Enqueue(4), std::runtime_error);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  EXPECT_EQ(q.Count(), 2);
  q.Enqueue(5);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5}));
}

constexpr int kProducers = 4;
constexpr int kPerProducer = 5000;

int Encode(int producer, int seq) { return producer * kPerProducer + seq; }

// Checks that every item arrived once; with `ordered`, also that each
// producer's items arrived in the order it queued them.
void ExpectEveryItemOnce(const std::vector<int>& got, bool ordered) {
  ASSERT_EQ(got.size(), static_cast<size_t>(kProducers * kPerProducer));
  std::vector<int> seen(got.size(), 0);
  std::vector<int> next(kProducers, 0);
  for (int item : got) {
    ASSERT_GE(item, 0);
    ASSERT_LT(item, kProducers * kPerProducer);
    ++seen[static_cast<size_t>(item)];
    if (ordered) {
      const int producer = item / kPerProducer;
      EXPECT_EQ(item % kPerProducer, next[static_cast<size_t>(producer)]++);
    }
  }
  for (int n : seen) ASSERT_EQ(n, 1);
}

TEST(SyncMessageQueueThreadTest, OwnerDrainsWhileManyThreadsQueue) {
  SyncMessageQueue<int> q;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&q, p] {
      for (int i = 0; i < kPerProducer; ++i) q.Enqueue(Encode(p, i));
    });
  std::vector<int> got;
  while (got.size() < static_cast<size_t>(kProducers * kPerProducer)) {
    q.ProcessMessages([&](int item) { got.push_back(item); });
    std::this_thread::yield();
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(q.Count(), 0);
  ExpectEveryItemOnce(got, /*ordered=*/true);
}

TEST(SyncMessageQueueThreadTest, ListenerGetsEveryItemFromManyThreads) {
  SyncMessageQueue<int> q;
  Recorder recorder;
  q.SetListener([&](const int& item) { recorder(item); });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&q, p] {
      for (int i = 0; i < kPerProducer; ++i) q.Enqueue(Encode(p, i));
    });
  for (auto& t : producers) t.join();
  EXPECT_EQ(q.Count(), 0);
  ExpectEveryItemOnce(recorder.Items(), /*ordered=*/false);
}

TEST(SyncMessageQueueThreadTest, ReplacingTheListenerWhileThreadsQueueLosesNothing) {
  SyncMessageQueue<int> q;
  Recorder first;
  Recorder second;
  std::atomic<bool> done{false};
  std::thread switcher([&] {
    for (int round = 0; !done.load(); ++round) {
      switch (round % 3) {
        case 0: q.SetListener([&](const int& item) { first(item); }); break;
        case 1: q.SetListener([&](const int& item) { second(item); }); break;
        default: q.SetListener(nullptr); break;
      }
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&q, p] {
      for (int i = 0; i < kPerProducer; ++i) q.Enqueue(Encode(p, i));
    });
  for (auto& t : producers) t.join();
  done = true;
  switcher.join();

  std::vector<int> got = first.Items();
  const std::vector<int> fromSecond = second.Items();
  got.insert(got.end(), fromSecond.begin(), fromSecond.end());
  q.ProcessMessages([&](int item) { got.push_back(item); });
  ExpectEveryItemOnce(got, /*ordered=*/false);
}

}  // namespace
}  // namespace CommonLang
