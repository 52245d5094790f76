// The engine's thread-safe parts: the log written from several threads at
// once, and the thread pool.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

// Checks the log and the thread pool under real threads. Writers log at the same time into one
// capture, a subscriber calls back into the log while it is being called, and pool tasks wait for
// each other to prove that they overlap. Results written by other threads are read after a join,
// under the shared mutex, or by polling the capture.
TEST(EngineLogTest, CapturesEveryLineFromFourThreadsInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kLines = 250;
  const LogType types[] = {LogType::Log, LogType::Warning, LogType::Error, LogType::Exception};
  const LogCapture capture;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t, &types] {
      for (int i = 0; i < kLines; ++i)
        EngineLog::Write(types[i % 4], "t" + std::to_string(t) + " " + std::to_string(i));
    });
  for (std::thread& writer : writers) writer.join();

  const std::vector<LogEntry> entries = capture.Entries();
  ASSERT_EQ(entries.size(), static_cast<size_t>(kThreads * kLines));
  std::vector<int> next(kThreads, 0);
  for (const LogEntry& entry : entries) {
    const int t = entry.text[1] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << entry.text;
    const int i = next[static_cast<size_t>(t)]++;
    EXPECT_EQ(entry.text, "t" + std::to_string(t) + " " + std::to_string(i));
    EXPECT_EQ(entry.type, types[i % 4]) << entry.text;
  }
}

// The callback calls back into the log twice, so delivering a line must allow re-entry. It removes
// itself before writing its echo; otherwise the echo would call it again without end.
TEST(EngineLogTest, ASubscriberMayWriteAndUnsubscribeItselfWhileCalled) {
  const LogCapture capture;
  int calls = 0;
  int64_t token = 0;
  // The token is captured by reference because its value is known only once Subscribe returns,
  // before the first line is written.
  token = EngineLog::Subscribe([&](const LogEntry& entry) {
    ++calls;
    EngineLog::Unsubscribe(token);
    EngineLog::Warning("echo " + entry.text);
  });
  EngineLog::Info("one");
  EngineLog::Info("two");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"Log: one", "Warning: echo one", "Log: two"}));
}

TEST(EngineThreadPoolTest, RunsEightAtOnceOffTheMainThreadAndLogsFailures) {
  Runtime engine;
  const LogCapture capture;
  std::mutex lock;
  std::condition_variable changed;
  int arrived = 0;
  int offMain = 0;
  int together = 0;
  // One task per worker, so they can all be present at once only if no worker is held back. With
  // fewer running together, the waits time out and the test fails instead of hanging.
  const int workers = engine.Pool().WorkerCount();
  EXPECT_GE(workers, 8);
  for (int i = 0; i < workers; ++i)
    engine.Pool().Queue([&] {
      std::unique_lock<std::mutex> guard(lock);
      ++arrived;
      if (!engine.IsMainThread() && std::this_thread::get_id() != engine.MainThreadId()) ++offMain;
      changed.notify_all();
      // Passes only when every task runs at the same time as the others.
      if (changed.wait_for(guard, std::chrono::seconds(20), [&] { return arrived == workers; }))
        ++together;
      // Wakes the test thread, which waits on the same condition for the count of finished tasks.
      changed.notify_all();
    });
  engine.Pool().Queue([] { throw std::runtime_error("work failed"); });
  {
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(
        changed.wait_for(guard, std::chrono::seconds(30), [&] { return together == workers; }));
  }
  EXPECT_TRUE(engine.IsMainThread());
  // Read without the lock: each task counts itself here before it adds to together, under the same
  // mutex, so seeing together reach workers means this count is final.
  EXPECT_EQ(offMain, workers);
  // Nothing signals that the failure was logged, so the capture is polled for up to 3000 * 10 ms =
  // 30 s.
  for (int i = 0; i < 3000 && capture.Entries().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(capture.Entries(),
            (std::vector<LogEntry>{{LogType::Exception, "work failed", "thread pool"}}));
}

}  // namespace
}  // namespace Platform::Engine
