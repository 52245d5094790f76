// The pool's routines: the release pass and the queued loader.

#include "anim/skeleton/skelan_pool.h"
#include "frame/game_app.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"

using Platform::Engine::Handle;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

namespace {

// Shared by a waiting routine and the callback it hands out: the routine looks at done once a
// frame, and shared ownership lets the callback write here even after the routine is gone.
struct SkelanLoaderAnswer {
  bool done = false;
  bool ok = false;
  SkelanCompHandle comp;
};

// The handle and isRun are tested after each wait, so StopUpdate or the end of the pool finishes
// this routine at its next wake, not at once.
Routine SkelanPoolReleaseRoutine(Handle<SkelanPool> pool) {
  const Platform::Engine::WaitSeconds pass(SkelanPool::kReleasePassSeconds);
  while (pool && pool->isRun) {
    pool->DestroyInvalidSkelanRes();
    co_await pass;
  }
}

// Serves one request from `res` (null: answers null).
Routine SkelanPoolServe(Handle<SkelanPool> pool, std::shared_ptr<ASyncSkelanObjTask> task,
                        std::shared_ptr<GameSkelanRes> res) {
  if (res == nullptr || !pool) {
    if (task->callback) task->callback(nullptr);
    co_return;
  }
  // Never asks the supplier: only a variant built already is used.
  const bool dayNight = task->useDayNight && res->skelanDataDayNightAsset != nullptr;
  const SkelanPool::SkeletonData data = dayNight ? res->skelanDataDayNightAsset : res->skelanDataAsset;
  auto answer = std::make_shared<SkelanLoaderAnswer>();
  pool->CreateSkeletonObjectAsync(task->fileName, data, task->parent, [answer](SkelanCompHandle comp) {
    answer->done = true;
    answer->comp = std::move(comp);
  });
  while (!answer->done) co_await NextFrame{};
  // The pool can go during the wait above, so it is looked up again. The reference and the
  // AppendSkelanObj entry are added together, and only for an object that was made.
  SkelanPool* live = pool.Get();
  if (live != nullptr && answer->comp) {
    answer->comp->Animation()->SetUseDayNight(dayNight);
    res->AddRefCount();
    live->AppendSkelanObj(task->fileName, answer->comp);
  }
  if (task->callback) task->callback(live != nullptr ? answer->comp : SkelanCompHandle());
}

// Uses the pool before the first wait, relying on the caller's test. The loops go by index and
// read size() each round because allLoadTask can grow while a request is served, which would break
// iterators.
Routine SkelanPoolLoadTask(Handle<SkelanPool> pool, std::shared_ptr<AsyncSkelanResLoadTask> load) {
  std::shared_ptr<GameSkelanRes> res = pool->FindSkelanRes(load->fileName);
  if (res != nullptr) {
    for (size_t i = 0; i < load->allLoadTask.size(); ++i) co_await SkelanPoolServe(pool, load->allLoadTask[i], res);
    co_return;
  }
  res = std::make_shared<GameSkelanRes>(load->fileName);
  auto answer = std::make_shared<SkelanLoaderAnswer>();
  res->AsyncLoadRes(pool->Loader(), [answer](bool ok) {
    answer->done = true;
    answer->ok = ok;
  });
  while (!answer->done) co_await NextFrame{};
  if (!pool) co_return;
  // A failed load answers each waiting request with null. Those callbacks can end the pool, so it
  // is tested once more before its loader is used.
  if (!answer->ok) {
    for (size_t i = 0; i < load->allLoadTask.size(); ++i) co_await SkelanPoolServe(pool, load->allLoadTask[i], nullptr);
    if (pool) res->Destroy(pool->Loader());
    co_return;
  }
  // Requests that join while earlier ones are served are served too.
  for (size_t i = 0; i < load->allLoadTask.size(); ++i) co_await SkelanPoolServe(pool, load->allLoadTask[i], res);
  if (SkelanPool* live = pool.Get()) live->allUsedSkelanRes.try_emplace(load->fileName, res);
}

Routine SkelanPoolLoadingRoutine(Handle<SkelanPool> pool) {
  for (;;) {
    SkelanPool* live = pool.Get();
    if (live == nullptr) co_return;
    while (!live->appendTask.empty()) {
      live->allLoadedResTaskName.insert(live->appendTask.front()->fileName);
      live->allLoadResTask.push_back(std::move(live->appendTask.front()));
      live->appendTask.pop_front();
    }
    if (live->allLoadResTask.empty()) {
      co_await NextFrame{};
      continue;
    }
    // The head stays in allLoadResTask, and its name in allLoadedResTaskName, until its load is
    // over. Awaiting it here is what keeps loads one at a time; the copied pointer keeps the task
    // alive meanwhile.
    const std::shared_ptr<AsyncSkelanResLoadTask> head = live->allLoadResTask.front();
    co_await SkelanPoolLoadTask(pool, head);
    live = pool.Get();
    if (live == nullptr) co_return;
    live->allLoadResTask.pop_front();
    live->allLoadedResTaskName.erase(head->fileName);
  }
}

}  // namespace

// isRun doubles as the started mark, so a repeated Start adds no second release pass.
void SkelanPool::Start() {
  if (isRun) return;
  isRun = true;
  StartRoutine(SkelanPoolReleaseRoutine(Platform::Engine::HandleOf(this)), "SelfUpdate");
}

void SkelanPool::StartLoader() {
  // The loader outlives the pool's own object's routines on the
  // application component; without one it runs on the pool.
  Platform::Engine::Behaviour* host = GameApp::Instance();
  if (host == nullptr) host = this;
  host->StartRoutine(SkelanPoolLoadingRoutine(Platform::Engine::HandleOf(this)), "LoadingSkelanRes");
}
