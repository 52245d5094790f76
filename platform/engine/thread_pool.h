#pragma once

// ThreadPool: worker threads that run queued functions, first in first
// out, never on the runtime's main thread. An exception that leaves a
// function is written to the engine log as an exception entry.
//
// Lifecycle: the workers start with the pool. Destroying it drops the
// functions not yet begun and waits for the running ones, so a function
// must not wait for the thread that destroys the pool.
//
// Threading: Queue may be called from any thread, a worker included.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Engine {

class ThreadPool {
 public:
  static constexpr int kWorkerCount = 8;

  ThreadPool();
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int WorkerCount() const noexcept { return kWorkerCount; }
  // Queues `work` (ignored when empty, or once the pool is going away).
  void Queue(std::function<void()> work);

 private:
  void Work();

  std::mutex mLock;
  std::condition_variable mWake;
  std::deque<std::function<void()>> mQueue;
  bool mStopping = false;
  std::vector<std::thread> mWorkers;
};

}  // namespace Platform::Engine
