#include "base/time/time_task_queue.h"

#include <iterator>
#include <utility>

namespace CommonLang {

TimeTaskQueue::TimeTaskQueue() {
  removed.reserve(2);
  invoking.reserve(2);
}

TimeTaskQueue::~TimeTaskQueue() {
  Dispose();
}

TimeTaskHandle TimeTaskQueue::AddTimeTask(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                                          TickHandler handler) {
  Ref<TimeTaskMS> task = TimeTaskMSPool::Pool.Get(intervalMS, delayMS, repeat, std::move(handler));
  // Started before it is linked, not after: once linked, the stepping
  // thread may advance it, and the task's fields are not guarded. A task
  // fresh from the pool is in the started state already, so timing is the
  // same.
  task->Start();
  task->mUnlinkedByUpdate = false;
  TimeTaskHandle handle(task);
  std::lock_guard<std::mutex> lock(mLock);
  if (mSpareNodes.empty()) {
    mTimeTasks.push_back(std::move(task));
  } else {
    mTimeTasks.splice(mTimeTasks.end(), mSpareNodes, mSpareNodes.begin());
    mTimeTasks.back() = std::move(task);
  }
  TimeTaskMS& linked = *mTimeTasks.back();
  linked.mNode = std::prev(mTimeTasks.end());
  linked.mLinked = true;
  return handle;
}

TimeTaskHandle TimeTaskQueue::AddTimeDelayMS(int32_t delayMS, TickHandler handler) {
  return AddTimeTask(0, delayMS, 1, std::move(handler));
}

TimeTaskHandle TimeTaskQueue::AddTimePeriodicMS(int32_t intervalMS, TickHandler handler) {
  return AddTimeTask(intervalMS, 0, 0, std::move(handler));
}

void TimeTaskQueue::Unlink(TimeTaskMS& task) {
  task.mLinked = false;
  task.mUnlinkedByUpdate = true;
  auto node = task.mNode;
  task.mNode = {};
  mSpareNodes.splice(mSpareNodes.end(), mTimeTasks, node);
  node->reset();  // the scratch list still holds the task
}

// The scratch lists of one Update call. A handler that steps the same queue
// again gets lists of its own, so the outer walk is left intact. The lists
// are emptied on the way out, also when a handler throws, so dropped tasks
// are destroyed outside the lock and never linger.
struct TimeTaskQueue::Scratch {
  explicit Scratch(TimeTaskQueue& q)
      : queue(q),
        nested(q.mUpdateDepth.fetch_add(1, std::memory_order_acq_rel) != 0),
        removed(nested ? ownRemoved : q.removed),
        invoking(nested ? ownInvoking : q.invoking) {
    removed.clear();
    invoking.clear();
  }
  ~Scratch() {
    removed.clear();
    invoking.clear();
    queue.mUpdateDepth.fetch_sub(1, std::memory_order_acq_rel);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  TimeTaskQueue& queue;
  const bool nested;
  std::vector<Ref<TimeTaskMS>> ownRemoved;
  std::vector<Ref<TimeTaskMS>> ownInvoking;
  std::vector<Ref<TimeTaskMS>>& removed;
  std::vector<Ref<TimeTaskMS>>& invoking;
};

void TimeTaskQueue::Update(int32_t intervalMS) {
  Scratch scratch(*this);
  {
    std::lock_guard<std::mutex> lock(mLock);
    for (auto it = mTimeTasks.rbegin(); it != mTimeTasks.rend(); ++it) {
      TimeTaskMS& task = **it;
      task.Update(intervalMS);
      if (task.mInvoking) scratch.invoking.push_back(*it);
      if (task.mExit) scratch.removed.push_back(*it);
    }
    for (auto it = scratch.removed.rbegin(); it != scratch.removed.rend(); ++it) Unlink(**it);
  }
  const uint32_t disposeCount = mDisposeCount.load(std::memory_order_acquire);
  for (size_t i = scratch.invoking.size(); i-- > 0;) {  // oldest first
    Ref<TimeTaskMS> task = std::move(scratch.invoking[i]);
    task->TryInvoke();
    if (task->mUnlinkedByUpdate) {
      task->mUnlinkedByUpdate = false;
      TimeTaskMSPool::Pool.Put(task);
    }
    if (mDisposeCount.load(std::memory_order_acquire) != disposeCount) break;
  }
}

void TimeTaskQueue::Dispose() {
  TaskList dropped;
  {
    std::lock_guard<std::mutex> lock(mLock);
    for (const Ref<TimeTaskMS>& task : mTimeTasks) {
      task->mLinked = false;
      task->mNode = {};
    }
    dropped.splice(dropped.end(), mTimeTasks);
    dropped.splice(dropped.end(), mSpareNodes);
    mDisposeCount.fetch_add(1, std::memory_order_acq_rel);
  }
  // `dropped` (and whatever the handlers captured) is released outside the lock.
}

int32_t TimeTaskQueue::Count() const {
  std::lock_guard<std::mutex> lock(mLock);
  return static_cast<int32_t>(mTimeTasks.size());
}

}  // namespace CommonLang
