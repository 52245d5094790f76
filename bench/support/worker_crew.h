#pragma once

// Worker threads kept between rounds of a benchmark, as the client keeps
// its battle workers between battles: a round wakes every worker on its
// job and ends when the last one is done, so a round's wall time holds no
// thread start or end.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tolvane::bench {

class WorkerCrew {
 public:
  explicit WorkerCrew(int count) {
    for (int i = 0; i < count; ++i) mThreads.emplace_back([this, i] { Work(i); });
  }
  WorkerCrew(const WorkerCrew&) = delete;
  WorkerCrew& operator=(const WorkerCrew&) = delete;
  ~WorkerCrew() {
    {
      std::lock_guard guard(mLock);
      mClosing = true;
    }
    mWake.notify_all();
    for (auto& thread : mThreads) thread.join();
  }

  // Runs job(i) on every worker i at once and returns when all have
  // returned; the job must not throw.
  void RunRound(const std::function<void(int)>& job) {
    std::unique_lock guard(mLock);
    mJob = &job;
    mBusy = static_cast<int>(mThreads.size());
    ++mRound;
    mWake.notify_all();
    mDone.wait(guard, [this] { return mBusy == 0; });
    mJob = nullptr;
  }

 private:
  void Work(int index) {
    uint64_t seen = 0;
    for (;;) {
      const std::function<void(int)>* job = nullptr;
      {
        std::unique_lock guard(mLock);
        mWake.wait(guard, [&] { return mClosing || mRound != seen; });
        if (mClosing) return;
        seen = mRound;
        job = mJob;
      }
      (*job)(index);
      std::lock_guard guard(mLock);
      if (--mBusy == 0) mDone.notify_one();
    }
  }

  std::vector<std::thread> mThreads;
  std::mutex mLock;
  std::condition_variable mWake, mDone;
  const std::function<void(int)>* mJob = nullptr;
  uint64_t mRound = 0;
  int mBusy = 0;
  bool mClosing = false;
};

}  // namespace tolvane::bench
