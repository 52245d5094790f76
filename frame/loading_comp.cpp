/*
 * Runs loading jobs one after another within each LoadingUIEnum kind, with different kinds able to
 * run side by side. Every StartLoadingTask overload ends in Enqueue, which queues the job and,
 * when the kind is idle, shows its panel and starts one LoadingRoutine on CoroutineMgr. The
 * routine drains the queue, polling each job until it is done, then closes the panel. allWaitTasks
 * and allLoading are the state the two share, and the text from FormatTaskName is the key by which
 * a routine is started and stopped.
 */
#include "frame/loading_comp.h"

#include <algorithm>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/ui_shell_port.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_object.h"

namespace {

constexpr const char* kLoadingDefaultBg = "Image/UIBg/Login_Bg";

}  // namespace

// Keeps a routine's kind listed while its frame lives; a routine that
// outlives its component touches nothing.
struct LoadingComp::RoutineMark {
  RoutineMark(Platform::Engine::Handle<LoadingComp> comp, LoadingUIEnum kind)
      : mComp(std::move(comp)), mKind(kind) {
    mComp->mRoutineKinds.push_back(kind);
  }
  // Reached whether the routine returns or its frame is destroyed while suspended. One matching
  // entry is erased, not all, so another routine of the same kind would stay listed.
  ~RoutineMark() {
    LoadingComp* comp = mComp.Get();
    if (comp == nullptr) return;
    std::vector<LoadingUIEnum>& kinds = comp->mRoutineKinds;
    if (const auto it = std::find(kinds.begin(), kinds.end(), mKind); it != kinds.end())
      kinds.erase(it);
  }
  RoutineMark(const RoutineMark&) = delete;
  RoutineMark& operator=(const RoutineMark&) = delete;

  Platform::Engine::Handle<LoadingComp> mComp;
  LoadingUIEnum mKind;
};

void LoadingComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<LoadingComp, Platform::Engine::Behaviour>("LoadingComp", "LoadingComp");
}

// Starting and stopping must use the same text, so both sides take it from here. A value outside
// the enum still gets a key of its own: 9 would give "Loading_9" if no enumerator had that value.
std::string LoadingComp::FormatTaskName(LoadingUIEnum uIEnum) {
  switch (uIEnum) {
    case LoadingUIEnum::None:
      return "Loading_None";
    case LoadingUIEnum::FullScreen:
      return "Loading_FullScreen";
    case LoadingUIEnum::Simple:
      return "Loading_Simple";
    case LoadingUIEnum::UI:
      return "Loading_UI";
  }
  return "Loading_" + std::to_string(static_cast<int32_t>(uIEnum));
}

void LoadingComp::StartLoadingTask(std::shared_ptr<LoadingProgressList> progressList,
                                   std::shared_ptr<LoadingTaskList> loadingTasks,
                                   LoadingUIEnum uIEnum, bool isDot) {
  auto job = std::make_shared<LoadingTask>(std::move(progressList), std::move(loadingTasks));
  job->UIEnum = uIEnum;
  Enqueue(std::move(job), uIEnum, isDot);
}

void LoadingComp::StartLoadingTask(std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum,
                                   bool isDot) {
  if (loadingTask == nullptr) throw CommonLang::ArgumentNullException("loadingTask");
  Enqueue(std::move(loadingTask), uIEnum, isDot);
}

void LoadingComp::StartLoadingTask(std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum,
                                   bool isDot) {
  if (loadingTask == nullptr) throw CommonLang::ArgumentNullException("loadingTask");
  Enqueue(std::make_shared<LoadingTask>(std::move(loadingTask)), uIEnum, isDot);
}

void LoadingComp::StopLoadingTask(const std::shared_ptr<ILoadingTask>& /*loadingTask*/,
                                  LoadingUIEnum uIEnum) {
  if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(FormatTaskName(uIEnum));
}

void LoadingComp::StopAllLoadingTask() {
  if (CoroutineMgr* mgr = CoroutineMgr::Instance()) {
    mgr->StopKeyCor(FormatTaskName(LoadingUIEnum::FullScreen));
    mgr->StopKeyCor(FormatTaskName(LoadingUIEnum::Simple));
  }
  // Taken out first: letting go of a job may run a task's destructor.
  const auto queues = std::exchange(allWaitTasks, {});
  allLoading.clear();
  // These are the jobs still waiting; a running one has left its queue and is held by its
  // routine's frame.
  for (const auto& [kind, queue] : queues)
    for (const std::shared_ptr<LoadingTask>& job : queue) job->Stop();
  const std::shared_ptr<IUiShell> shell = GetUiShell();
  shell->DestroyPanelUploading();
  shell->ClosePanelWaitingUI();
}

// Looks up without inserting, so asking about a kind that was never started adds no entry and
// reads false.
bool LoadingComp::IsLoading(LoadingUIEnum uIEnum) const {
  const auto it = allLoading.find(uIEnum);
  return it != allLoading.end() && it->second;
}

// Counts jobs not yet begun: with one running and two queued behind it the result is 2.
int32_t LoadingComp::WaitingCount(LoadingUIEnum uIEnum) const {
  const auto it = allWaitTasks.find(uIEnum);
  return it == allWaitTasks.end() ? 0 : static_cast<int32_t>(it->second.size());
}

void LoadingComp::OnDestroy() {
  // The routines run on the manager and read this component: they go with
  // it. Without a manager they have gone already.
  CoroutineMgr* mgr = CoroutineMgr::Instance();
  if (mgr == nullptr) return;
  // Iterates over a copy, because stopping a routine can destroy its frame, whose RoutineMark then
  // erases from mRoutineKinds.
  const std::vector<LoadingUIEnum> kinds = mRoutineKinds;
  for (const LoadingUIEnum kind : kinds) mgr->StopKeyCor(FormatTaskName(kind));
}

void LoadingComp::Enqueue(std::shared_ptr<LoadingTask> job, LoadingUIEnum uIEnum, bool isDot) {
  const bool running = IsLoading(uIEnum);
  // Looked up before anything changes, so a missing manager changes nothing.
  CoroutineMgr* mgr = running ? nullptr : &CoroutineMgr::CheckedInstance();
  allLoading.try_emplace(uIEnum, false);
  JobQueue& queue = allWaitTasks[uIEnum];
  job->isDot = isDot;
  // Taken before the job is moved into the queue, as ShowPanel needs it afterwards.
  const std::shared_ptr<ILoadingTask> first = job->First();
  queue.push_back(std::move(job));
  if (running) return;  // the running routine reaches the job
  // Set before the panel and the routine start, so a job enqueued from within either joins the
  // queue instead of starting a second routine.
  allLoading[uIEnum] = true;
  ShowPanel(uIEnum, first);
  mgr->StarCor(FormatTaskName(uIEnum), LoadingRoutine(uIEnum), false);
}

// Called for the job that wakes an idle kind, so its first task decides the background for the
// whole run; jobs queued later do not change it. None and UI have no panel.
void LoadingComp::ShowPanel(LoadingUIEnum uIEnum, const std::shared_ptr<ILoadingTask>& first) {
  switch (uIEnum) {
    case LoadingUIEnum::Simple:
      GetUiShell()->CreatePanelWaitingUI();
      break;
    case LoadingUIEnum::FullScreen: {
      const bool ownBg = first != nullptr && !first->BGPath().IsNullOrEmpty();
      const CommonLang::Str bg = ownBg ? first->BGPath() : CommonLang::Str(kLoadingDefaultBg);
      // A job without tasks has no resource flag to give; the background
      // is then the default asset.
      const bool isLocalRes = first != nullptr && first->IsLocalRes();
      const std::shared_ptr<IUiShell> shell = GetUiShell();
      shell->CreatePanelUploading("");
      shell->ShowPanelUploading(bg, isLocalRes, false);
      break;
    }
    default:
      break;
  }
}

// The counterpart of ShowPanel: a kind given a panel there needs its case here, or the panel stays
// up after the queue is drained.
void LoadingComp::ClosePanel(LoadingUIEnum uIEnum) {
  switch (uIEnum) {
    case LoadingUIEnum::Simple:
      GetUiShell()->ClosePanelWaitingUI();
      break;
    case LoadingUIEnum::FullScreen:
      GetUiShell()->DestroyPanelUploading();
      break;
    default:
      break;
  }
}

Platform::Engine::Routine LoadingComp::LoadingRoutine(LoadingUIEnum uIEnum) {
  if (!allWaitTasks.contains(uIEnum)) co_return;  // stopped before it began
  // The frame keeps what later steps need, so that once this component is
  // gone the routine reads nothing of it.
  const Platform::Engine::Handle<LoadingComp> self = Platform::Engine::HandleOf(this);
  // Copied once, so a change to waitSeconds takes effect with the next routine, not this one.
  const Platform::Engine::WaitSeconds wait = waitSeconds;
  const std::string key = FormatTaskName(uIEnum);
  const RoutineMark mark(self, uIEnum);
  for (;;) {
    // Looked up anew for each job, since StopAllLoadingTask may have emptied the map during a
    // wait.
    const auto queue = allWaitTasks.find(uIEnum);
    if (queue == allWaitTasks.end() || queue->second.empty()) {
      if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
      allLoading[uIEnum] = false;
      ClosePanel(uIEnum);
      co_return;
    }
    // The job leaves the queue before Start, so a task that enqueues more work or stops all
    // loading meets a queue without it; the local pointer keeps it alive meanwhile.
    std::shared_ptr<LoadingTask> job = std::move(queue->second.front());
    queue->second.pop_front();
    job->Start();
    // One poll per wait. A job whose Update gives false, false, true reports progress twice and
    // takes three waits, counting the one after the loop; a job done at its first poll reports
    // none.
    while (!job->Update()) {
      if (uIEnum == LoadingUIEnum::FullScreen) {
        const std::shared_ptr<IUiShell> shell = GetUiShell();
        // The panel can be destroyed while the job still runs, so it is checked at each poll.
        if (shell->HasPanelUploading())
          shell->SetPanelUploadingProgress(job->Progress(), job->LoadDesc(), job->isDot);
      }
      co_await wait;
      // The component may have been freed during the wait; its members are not read again until
      // this has passed.
      if (!self) co_return;
    }
    co_await wait;
    if (!self) co_return;
  }
}
