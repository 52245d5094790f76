#pragma once

// IMSDKThread: the chat thread. Each pass delivers the queued chat events,
// sleeps 30 ms and counts; every tenth pass runs the periodic chat user
// fetch. A failure inside a pass is logged on the main thread and the
// thread goes on.
//
// Threading: the object is made and stopped on the main thread. Join and
// the destructor end the thread within one pass and wait for it, so
// nothing of the chat core is touched by it after they return.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class IMSDKThread {
 public:
  static constexpr int32_t kPassSleepMs = 30;
  static constexpr int32_t kFetchEveryPasses = 10;

  // Starts the thread unless `start` is false (tests then call RunPass).
  explicit IMSDKThread(bool start = true);
  ~IMSDKThread();
  IMSDKThread(const IMSDKThread&) = delete;
  IMSDKThread& operator=(const IMSDKThread&) = delete;

  // Clears the running flag; the thread ends within one pass.
  void Stop();
  // Stop, then waits for the thread to end (not when called on it).
  void Join();
  bool IsRunning() const { return isRunning.load(); }
  bool IsStarted() const { return thread.joinable(); }

  // One pass without the sleep, on the calling thread. Returns false when
  // the pass ended the thread (the flag was found cleared on the tenth).
  bool RunPass() { return Pass(false); }
  // Passes counted since the last user fetch.
  int32_t PassCount() const { return passCount.load(); }

 private:
  void Run();
  bool Pass(bool sleep);

  std::atomic<bool> isRunning{true};
  std::atomic<int32_t> passCount{0};
  std::mutex mSleepLock;  // wakes the sleep on Stop
  std::condition_variable mWake;
  std::thread thread;
};
