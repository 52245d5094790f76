// The store under a killed writer and under concurrent page readers.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "im/tests/store/message/store_fixture.h"

namespace im_store_testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
// Shared by both sides of the kill test: the writer fills each batch with this many rows, and the
// final query reports a batch session holding any other number.
constexpr int kBatch = 100;

using DBDurabilityTest = StoreTest;

// Writes whole batches and single messages until killed; tells the parent
// through `ready` once its first batch is committed.
[[noreturn]] void WriteUntilKilled(int round, int ready) {
  // Leaves through _exit whatever happens, so the forked child never unwinds into the parent's
  // test code or runs its exit handlers. Ending by itself in any of these ways fails the parent's
  // WIFSIGNALED check.
  try {
    auto store = DBManager::GetInstance();
    store->CreateDB();
    for (int n = 0; n < 100000; ++n) {
      auto batch = CommonLang::New<MessageList>();
      // One session per batch: round 2, n 7 gives session "b2_7" with ids "b2_7_0" to "b2_7_99",
      // so a batch cut short would show as a group under 100.
      const std::string session = "b" + std::to_string(round) + "_" + std::to_string(n);
      for (int k = 0; k < kBatch; ++k) {
        batch->Add(StoreTest::Msg(session + "_" + std::to_string(k), session, n));
      }
      if (store->SaveMoreMessage(batch) != kBatch) _exit(3);
      store->SaveOrUpdateMessage(StoreTest::Msg("one" + session, "single", n));
      if (n == 0) {
        const char byte = 1;
        if (write(ready, &byte, 1) != 1) _exit(4);
      }
    }
  } catch (...) {
    _exit(5);
  }
  _exit(0);
}

TEST_F(DBDurabilityTest, AKilledWriterLeavesAWholeFileAndWholeBatches) {
  std::mt19937 pause(20270101);  // fixed: the same kill moments every run
  for (int round = 0; round < 6; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      WriteUntilKilled(round, pipeEnds[1]);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(pipeEnds[1]);
    char byte = 0;
    ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1) << "the writer died before its first batch";
    close(pipeEnds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(pause() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting here keeps two writers from overlapping and makes sure the last one is gone before
    // the file is checked.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself: " << status;
  }

  EXPECT_EQ(Raw("PRAGMA integrity_check"), (Rows{{"ok"}}));
  const auto partial = Raw(
      "SELECT _SessionID,count(*) FROM DBMessage WHERE _SessionID<>'single' "
      "GROUP BY _SessionID HAVING count(*)<>" + std::to_string(kBatch));
  // front() is evaluated only when the check fails, so an empty result is never indexed.
  EXPECT_TRUE(partial.empty()) << partial.front()[0] << ": " << partial.front()[1];
  // The reopened store reads and writes on.
  DBManager& store = Open();
  // Round 0 reported ready only after this batch was saved, so it must have survived every kill.
  EXPECT_TRUE(store.getSessionChatMessages("b0_0", 0, -1));
  EXPECT_EQ(store.SaveMoreMessage(CommonLang::New<MessageList>(
                std::initializer_list<Ref<Message>>{Msg("after", "after", 1)})),
            1);
}

TEST_F(DBDurabilityTest, WorkerPageReadsSeeMainThreadBatchesWhole) {
  constexpr int kRows = 50;
  constexpr int kBatches = 40;
  Open();
  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, torn{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      const auto store = DBManager::GetInstance();  // kept alive while reading
      while (!done.load()) {
        try {
          const auto page = w % 2 == 0
                                ? store->getSessionChatMessages("c", 0, -1)
                                : store->getSessionChatMessagesBeforeTime("c", 1 << 30, 0, -1);
          const int n = page ? page->Count() : 0;
          // Session "c" grows by 50 rows at a time, so a count such as 75 means that a read saw
          // half a batch. No list counts as 0, which is whole.
          if (n % kRows != 0) torn.fetch_add(1);
          reads.fetch_add(1);
        } catch (const DBException&) {
          // Between a Clear and the next CreateDB.
        }
      }
    });
  }
  for (int b = 0; b < kBatches; ++b) {
    auto batch = CommonLang::New<MessageList>();
    for (int k = 0; k < kRows; ++k) {
      batch->Add(Msg(std::to_string(b) + "_" + std::to_string(k), "c", b * kRows + k));
    }
    EXPECT_EQ(mManager->SaveMoreMessage(batch), kRows);
    // Closes and reopens the store under the readers after b = 9, 19, 29 and 39. The last
    // reopening ends the loop, so the store is open for the final reads.
    if (b % 10 == 9) {
      mManager->Clear();
      mManager->CreateDB();
    }
  }
  // Let the readers see the final table at least once.
  while (reads.load() < 8) std::this_thread::yield();
  done = true;
  for (auto& t : workers) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), (Rows{{std::to_string(kRows * kBatches)}}));
}

}  // namespace
}  // namespace im_store_testing
