/*
 * Eight workers sleep on one condition variable and take functions from the front of one queue;
 * mLock guards the queue and the stop flag.
 */
#include "platform/engine/thread_pool.h"

#include <utility>

#include "platform/engine/engine_log.h"

namespace Platform::Engine {

ThreadPool::ThreadPool() {
  mWorkers.reserve(kWorkerCount);
  for (int i = 0; i < kWorkerCount; ++i) mWorkers.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard<std::mutex> guard(mLock);
    mStopping = true;
    mQueue.clear();
  }
  mWake.notify_all();
  for (std::thread& worker : mWorkers) worker.join();
}

void ThreadPool::Queue(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard<std::mutex> guard(mLock);
    if (mStopping) return;
    mQueue.push_back(std::move(work));
  }
  mWake.notify_one();
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock<std::mutex> guard(mLock);
      // The test is made under the lock, so work queued before a worker sleeps is not missed.
      mWake.wait(guard, [this] { return mStopping || !mQueue.empty(); });
      if (mStopping) return;
      work = std::move(mQueue.front());
      mQueue.pop_front();
    }
    try {
      // Runs with the lock released, so the function may itself call Queue.
      work();
    } catch (...) {
      EngineLog::CurrentException("thread pool");
    }
  }
}

}  // namespace Platform::Engine
