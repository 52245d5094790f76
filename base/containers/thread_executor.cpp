#include "base/containers/thread_executor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "base/containers/atomic_cells.h"
#include "base/lang/exceptions.h"
#include "base/log/logger.h"
#include "base/log/logger_factory.h"

namespace CommonLang {
namespace {

using Clock = std::chrono::steady_clock;

// Ends `thread`, unless it is the calling one: a thread cannot wait for
// itself, so it is let go and ends on its own (it holds the core).
void JoinOrRelease(std::thread& thread) {
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

}  // namespace

struct ThreadExecutor::Core {
  // A scheduled task waiting for its next tick.
  struct TimerEntry {
    Clock::time_point due;
    uint64_t order = 0;  // equal due times tick in scheduling order
    Ref<ScheduledWorkTask> task;
  };
  struct Later {
    bool operator()(const TimerEntry& a, const TimerEntry& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  AtomicLong idgen{0};
  Ref<Logger> log = LoggerFactory::GetLogger("ThreadExecutor");

  std::mutex mProcessorsLock;
  std::vector<std::thread> processors;

  std::mutex mQueueLock;
  std::condition_variable mQueueWait;
  std::deque<Ref<WorkTask>> workQueue;
  std::atomic<bool> shutdown{false};

  std::mutex mTimerLock;
  std::condition_variable mTimerWait;
  std::vector<TimerEntry> mTimers;  // a heap, soonest first
  uint64_t mTimerOrder = 0;
  std::thread mTimerThread;  // started by the first scheduled task
  bool mTimerStop = false;

  // Appends `task` and wakes one idle worker. After Shutdown nobody would
  // ever take it, so it is dropped instead of piling up.
  void internal_queue_task(Ref<WorkTask> task) {
    std::lock_guard<std::mutex> lock(mQueueLock);
    if (shutdown.load()) return;
    workQueue.push_back(std::move(task));
    mQueueWait.notify_one();
  }

  void internal_run() {
    for (;;) {
      if (shutdown.load()) return;
      Ref<WorkTask> task;
      try {
        std::unique_lock<std::mutex> lock(mQueueLock);
        if (workQueue.empty()) {
          // Shutdown sets the flag and wakes everyone under this lock, so
          // the wake cannot be missed; any wake goes back to the check.
          if (!shutdown.load()) mQueueWait.wait(lock);
          continue;
        }
        task = std::move(workQueue.front());
        workQueue.pop_front();
      } catch (const std::exception& e) {
        log->Fatal(e.what(), e);
        return;
      }
      try {
        task->Run();
      } catch (const std::exception& e) {
        log->Error(e.what(), e);
      } catch (...) {
        log->Error("An exception of unknown type was thrown.");
      }
    }
  }

  void AddTimer(const Ref<Core>& self, Ref<ScheduledWorkTask> task, Clock::time_point due) {
    std::lock_guard<std::mutex> lock(mTimerLock);
    if (mTimerStop) return;
    mTimers.push_back(TimerEntry{due, mTimerOrder++, std::move(task)});
    std::push_heap(mTimers.begin(), mTimers.end(), Later());
    if (!mTimerThread.joinable()) mTimerThread = std::thread([core = self] { core->TimerLoop(); });
    mTimerWait.notify_one();
  }

  void TimerLoop() {
    std::unique_lock<std::mutex> lock(mTimerLock);
    while (!mTimerStop) {
      if (mTimers.empty()) {
        mTimerWait.wait(lock);
        continue;
      }
      const Clock::time_point due = mTimers.front().due;
      if (Clock::now() < due) {
        mTimerWait.wait_until(lock, due);
        continue;
      }
      std::pop_heap(mTimers.begin(), mTimers.end(), Later());
      Ref<ScheduledWorkTask> task = std::move(mTimers.back().task);
      mTimers.pop_back();
      lock.unlock();
      // timeout takes the task's lock, then the queue's: never ours.
      if (task->timeout()) {
        const auto next = std::max(due + std::chrono::milliseconds(task->Period()), Clock::now());
        lock.lock();
        if (!mTimerStop) {
          mTimers.push_back(TimerEntry{next, mTimerOrder++, std::move(task)});
          std::push_heap(mTimers.begin(), mTimers.end(), Later());
        }
        lock.unlock();
      }
      task.reset();  // outside the lock: the action may hold anything
      lock.lock();
    }
  }

  void StopTimer() {
    std::vector<TimerEntry> dropped;
    {
      std::lock_guard<std::mutex> lock(mTimerLock);
      mTimerStop = true;
      dropped.swap(mTimers);
      mTimerWait.notify_all();
    }
    JoinOrRelease(mTimerThread);  // no one starts it once mTimerStop is set
  }
};

ThreadExecutor::WorkTask::WorkTask(std::weak_ptr<Core> exec, int64_t id, Action action)
    : exec(std::move(exec)), id(id), action(std::move(action)) {}

bool ThreadExecutor::WorkTask::Cancel() {
  std::lock_guard<std::mutex> lock(mLock);
  is_cancel = true;
  return true;
}

bool ThreadExecutor::WorkTask::IsCancelled() const {
  std::lock_guard<std::mutex> lock(mLock);
  return is_cancel;
}

void ThreadExecutor::WorkTask::Run() {
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (is_cancel) return;
  }
  action();
}

ThreadExecutor::ScheduledWorkTask::ScheduledWorkTask(std::weak_ptr<Core> exec, int64_t id,
                                                     Action action, int32_t initial, int32_t period)
    : WorkTask(std::move(exec), id, std::move(action)), initial(initial), period(period) {}

bool ThreadExecutor::ScheduledWorkTask::timeout() {
  bool goesOn = true;
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (is_cancel) {
      mTimerDisposed = true;
      return false;
    }
    if (period == -1) mTimerDisposed = true;
    goesOn = !mTimerDisposed;
  }
  if (const Ref<Core> core = exec.lock()) core->internal_queue_task(RefOf(this));
  return goesOn;
}

ThreadExecutor::ThreadExecutor(int processorCount) : mCore(New<Core>()) {
  if (processorCount < 0)
    throw ArgumentOutOfRangeException("processorCount", "Non-negative number required.");
  try {
    std::lock_guard<std::mutex> lock(mCore->mProcessorsLock);
    mCore->processors.reserve(static_cast<size_t>(processorCount));
    for (int i = 0; i < processorCount; ++i)
      mCore->processors.emplace_back([core = mCore] { core->internal_run(); });
  } catch (...) {
    Shutdown();
    throw;
  }
}

ThreadExecutor::~ThreadExecutor() {
  try {
    if (!mCore->shutdown.load()) Shutdown();
  } catch (...) {
    // Only logging can fail here; the workers have been told to stop.
  }
  mCore->StopTimer();
}

Ref<Future> ThreadExecutor::Execute(Action command) {
  if (!command) throw ArgumentNullException("command");
  Ref<WorkTask> task(new WorkTask(mCore, mCore->idgen.IncrementAndGet(), std::move(command)));
  mCore->internal_queue_task(task);
  return task;
}

Ref<Future> ThreadExecutor::Schedule(Action r, int32_t delay) {
  if (delay < 0) throw ArgumentOutOfRangeException("delay", "Non-negative number required.");
  return ScheduleAtFixedRate(std::move(r), delay, -1);
}

Ref<Future> ThreadExecutor::ScheduleAtFixedRate(Action r, int32_t initial, int32_t period) {
  if (!r) throw ArgumentNullException("r");
  if (initial < 0) throw ArgumentOutOfRangeException("initial", "Non-negative number required.");
  // A timer with no period ticks once.
  Ref<ScheduledWorkTask> task(new ScheduledWorkTask(
      mCore, mCore->idgen.IncrementAndGet(), std::move(r), initial, period > 0 ? period : -1));
  mCore->AddTimer(mCore, task, Clock::now() + std::chrono::milliseconds(initial));
  return task;
}

void ThreadExecutor::Shutdown() {
  Core& core = *mCore;
  core.log->Debug("processors shutting down ...");
  {
    std::lock_guard<std::mutex> lock(core.mQueueLock);
    core.shutdown.store(true);
    for (const Ref<WorkTask>& task : core.workQueue) task->Cancel();
    core.mQueueWait.notify_all();
  }
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(core.mProcessorsLock);
    workers.swap(core.processors);
  }
  for (std::thread& worker : workers) JoinOrRelease(worker);
  core.log->Debug("processors shutdown !");
}

}  // namespace CommonLang
