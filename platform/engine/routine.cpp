/*
 * Supplies the memory for coroutine frames and records what a suspended routine waits for.
 * Awaiters call the Wait functions at suspension; these fill in the RoutineRun that the promise
 * points to, which the scheduler later reads to decide when to resume. Blocks come from per-thread
 * free lists, one per size class, with the heap behind them when a list is empty or full, or once
 * the thread's pool is destroyed.
 */
#include "platform/engine/routine.h"

#include <array>
#include <new>

#include "platform/engine/routine_scheduler.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (mHandle) mHandle.destroy();
    mHandle = std::exchange(other.mHandle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (mHandle) mHandle.destroy();
}

bool RoutineHandle::IsRunning() const {
  return RoutineScheduler::IsRunning(*this);
}

namespace RoutineDetail {
namespace {

constexpr std::size_t kRoutineBlockStep = 64;
constexpr std::size_t kRoutineBlockClasses = 64;  // up to 4 KiB
constexpr int kRoutineBlocksKept = 64;            // per size class

// The link is written into the freed block itself, so the lists need no memory of their own.
struct RoutineFreeBlock {
  RoutineFreeBlock* next;
};

// Set once this thread's pool is gone: blocks freed later (by a static
// object's destructor, say) go back to the heap.
thread_local bool tRoutinePoolGone = false;

struct RoutineBlockPool {
  std::array<RoutineFreeBlock*, kRoutineBlockClasses> heads{};
  std::array<int, kRoutineBlockClasses> counts{};

  ~RoutineBlockPool() {
    for (RoutineFreeBlock* head : heads) {
      while (head != nullptr) ::operator delete(std::exchange(head, head->next));
    }
    tRoutinePoolGone = true;
  }
};

thread_local RoutineBlockPool tRoutinePool;

// The size class of `size`, or kRoutineBlockClasses when it has none.
std::size_t RoutineBlockClass(std::size_t size) noexcept {
  // Sizes 1 to 64 give class 0, 65 gives 1 and 4096 gives 63; 4097 gives 64, which has no list.
  return size == 0 ? 0 : (size - 1) / kRoutineBlockStep;
}

RoutineRun& SuspendedRun(RoutineCoHandle self, RoutineWait wait) {
  RoutineRun& run = *self.promise().mRun;
  // A nested child suspends with its own handle, so the next resume goes straight to the innermost
  // routine.
  run.mCurrent = self;
  run.mWait = wait;
  run.mWaitFrame = run.mRuntime->FrameCount();
  return run;
}

}  // namespace

void* TakeBlock(std::size_t size) {
  const std::size_t cls = RoutineBlockClass(size);
  if (cls >= kRoutineBlockClasses || tRoutinePoolGone) return ::operator new(size);
  RoutineBlockPool& pool = tRoutinePool;
  if (RoutineFreeBlock* block = pool.heads[cls]) {
    pool.heads[cls] = block->next;
    --pool.counts[cls];
    return block;
  }
  // Whole classes, so that any block of the class can serve any size in it.
  return ::operator new((cls + 1) * kRoutineBlockStep);
}

void GiveBlock(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t cls = RoutineBlockClass(size);
  if (cls >= kRoutineBlockClasses || tRoutinePoolGone) {
    ::operator delete(block);
    return;
  }
  RoutineBlockPool& pool = tRoutinePool;
  if (pool.counts[cls] >= kRoutineBlocksKept) {
    ::operator delete(block);
    return;
  }
  pool.heads[cls] = new (block) RoutineFreeBlock{pool.heads[cls]};
  ++pool.counts[cls];
}

void WaitForFrame(RoutineCoHandle self) {
  SuspendedRun(self, RoutineWait::kFrame);
}

void WaitForSeconds(RoutineCoHandle self, float seconds) {
  RoutineRun& run = SuspendedRun(self, RoutineWait::kSeconds);
  run.mDue = run.mRuntime->Time() + seconds;
}

void WaitFor(RoutineCoHandle self, const std::function<bool()>* until) {
  // Only the pointer is kept: the WaitUntil that holds the function must stay alive until the wait
  // ends.
  SuspendedRun(self, RoutineWait::kUntil).mUntil = until;
}

void AfterWait(RoutineCoHandle self) {
  RoutineRun& run = *self.promise().mRun;
  run.mUntil = nullptr;
  // Exchanged for null, so that one failure is raised at one await only.
  if (run.mWaitFailure) std::rethrow_exception(std::exchange(run.mWaitFailure, nullptr));
}

// The child records its waits on the same run as its parent; mParent is where its final suspend
// hands control back.
void AdoptChild(RoutineCoHandle parent, RoutineCoHandle child) noexcept {
  child.promise().mRun = parent.promise().mRun;
  child.promise().mParent = parent;
}

}  // namespace RoutineDetail
}  // namespace Platform::Engine
