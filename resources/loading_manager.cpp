/*
 * Runs queued loading tasks step by step and feeds each step they return to a progress display.
 * Adding a task or a callback calls Start, which opens the display and puts loading() on
 * CoroutineMgr under kRoutineKey; from then on the routine takes its work from taskDelegates and
 * loadingList. Tasks and callbacks may change those lists in mid-pass, so the routine holds its
 * own copy of whatever it is running. Both models end in finish(), which resets the queue for the
 * next use.
 */
#include "resources/loading_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/binding/dyn.h"
#include "frame/coroutine_mgr.h"
#include "frame/lua_script.h"
#include "frame/ports/ui_shell_port.h"
#include "resources/ports/update_ui_port.h"

namespace {

// The pause between two passes of the queue.
const Platform::Engine::WaitSeconds kLmPause(0.03f);

bool LmHasDisplay(LoadingStyleEnum style) noexcept {
  return style != LoadingStyleEnum::Shadow && style != LoadingStyleEnum::None;
}

}  // namespace

// A value outside the enum gives an empty view. The views point at string literals, so they may be
// kept.
std::string_view LoadingStyleName(LoadingStyleEnum style) noexcept {
  switch (style) {
    case LoadingStyleEnum::UI_LoadingSingle: return "UI_LoadingSingle";
    case LoadingStyleEnum::MutileProgress: return "MutileProgress";
    case LoadingStyleEnum::Custom: return "Custom";
    case LoadingStyleEnum::Shadow: return "Shadow";
    case LoadingStyleEnum::None: return "None";
    case LoadingStyleEnum::UI_Uploading: return "UI_Uploading";
  }
  return {};
}

LoadingManager& LoadingManager::Instance() {
  static LoadingManager* const instance = new LoadingManager();  // lives as long as the process
  return *instance;
}

// A callback leaves the list when its turn comes, so the same one can be listed again while it is
// the current one.
void LoadingManager::AddLoadingTaskDelegate(LoadingTaskDelegate taskDelegate) {
  if (std::find(taskDelegates.begin(), taskDelegates.end(), taskDelegate) == taskDelegates.end())
    taskDelegates.push_back(std::move(taskDelegate));
  Start();
}

// Tasks are compared by pointer: two separate objects that do the same work are both listed.
void LoadingManager::AddLoadingTask(TaskPtr loadingTask) {
  if (std::find(loadingList.begin(), loadingList.end(), loadingTask) == loadingList.end())
    loadingList.push_back(std::move(loadingTask));
  Start();
}

// For a form the flag turns true when ShowForm calls back, and for Shadow and None it stays false.
// In those cases a further Start gets past the flag, and the key check keeps a second routine from
// starting.
void LoadingManager::Start() {
  if (isStartLoading) return;
  openUI();
  CoroutineMgr& manager = CoroutineMgr::CheckedInstance();
  // Asked again while it runs: nothing (and no second saved mark).
  if (!manager.HasKey(kRoutineKey)) manager.StarCor(kRoutineKey, loading(), true);
}

// loadingUIScript is kept, so a later openUI that finds the script alive does not open the form
// again.
void LoadingManager::Stop() {
  currentTaskDelegate = {};
  currentLoadingTask = nullptr;
  taskDelegates.clear();
  loadingList.clear();
  StopRoutine();
  isStartLoading = false;
}

void LoadingManager::TEST_Reset() {
  Stop();
  loadingModel = LoadingModelEnum::Single;
  styleEnum = LoadingStyleEnum::UI_LoadingSingle;
  loadingUIScript = {};
}

void LoadingManager::openUI() {
  if (loadingUIScript.Get() != nullptr || !LmHasDisplay(styleEnum)) return;
  if (styleEnum == LoadingStyleEnum::UI_Uploading) {
    GetUiShell()->CreatePanelUploading("");
    isStartLoading = true;
    return;
  }
  Resource::UpdateUiPort::Get().ShowForm(
      std::string(LoadingStyleName(styleEnum)), false,
      [this](Platform::Engine::Handle<Platform::Engine::SceneObject> form) {
        // Without a form or a LuaScript on it the handle stays empty; the flag is set all the
        // same, and the steps are then not shown.
        if (Platform::Engine::SceneObject* object = form.Get()) loadingUIScript = object->GetComponent<LuaScript>();
        isStartLoading = true;
      },
      {});
}

Platform::Engine::Routine LoadingManager::loading() {
  // The model is read one frame later, so a SetModel made right after the first add still counts.
  co_await Platform::Engine::NextFrame{};
  if (loadingModel == LoadingModelEnum::Single) {
    while (!loadingList.empty()) {
      currentLoadingTask = loadingList.front();
      const TaskPtr task = currentLoadingTask;  // held while it runs: its load may reset the queue
      const LoadingStep step = task->load();
      setProgress(step);
      if (step.isFinished) RemoveTask(task);
      co_await kLmPause;
    }
    finish();
    co_return;
  }
  // One finished task ends a callback's turn. With callbacks A and B queuing tasks a and b at
  // once, A is called and a is loaded pass by pass until finished; the next pass calls B and
  // starts b; the pass after b finishes finds no callback and ends the queue.
  for (;;) {
    if (taskDelegates.empty() && !currentTaskDelegate) {
      finish();
      co_return;
    }
    if (!currentTaskDelegate) {
      currentTaskDelegate = taskDelegates.front();
      taskDelegates.erase(taskDelegates.begin());
      const LoadingTaskDelegate call = currentTaskDelegate;  // the callback may reset the queue
      call();
    }
    // The callback may queue its task later, so the pass is skipped, not the callback.
    if (currentLoadingTask == nullptr && loadingList.empty()) {
      co_await kLmPause;
      continue;
    }
    // The task stays current until it finishes, whatever happens to the front of the list
    // meanwhile.
    if (currentLoadingTask == nullptr) currentLoadingTask = loadingList.front();
    const TaskPtr task = currentLoadingTask;
    const LoadingStep step = task->load();
    setProgress(step);
    if (step.isFinished) {
      RemoveTask(task);
      currentLoadingTask = nullptr;
      currentTaskDelegate = {};
    }
    co_await kLmPause;
  }
}

void LoadingManager::setProgress(const LoadingStep& step) {
  if (styleEnum == LoadingStyleEnum::UI_Uploading) {
    GetUiShell()->SetPanelUploadingProgress(step.progress, step.desc, false);
    return;
  }
  // The parameters are set before the event, so its handler finds the new values.
  if (LuaScript* script = loadingUIScript.Get()) {
    script->setParam("Progress", CommonLang::Dyn(step.progress));
    script->setParam("Desc", CommonLang::Dyn(step.desc));
    script->DoLuaEvent(LuaEventEnum::OnShow);
  }
}

// The display has to be closed while styleEnum still names it, so the style is reset afterwards.
// This runs inside the routine itself, hence StopRoutine comes last, when every field is already
// reset.
void LoadingManager::finish() {
  loadingModel = LoadingModelEnum::Single;
  currentTaskDelegate = {};
  currentLoadingTask = nullptr;
  taskDelegates.clear();
  loadingList.clear();
  if (styleEnum == LoadingStyleEnum::UI_Uploading)
    GetUiShell()->DestroyPanelUploading();
  else if (LmHasDisplay(styleEnum))
    Resource::UpdateUiPort::Get().CloseForm(std::string(LoadingStyleName(styleEnum)));
  loadingUIScript = {};
  styleEnum = LoadingStyleEnum::UI_LoadingSingle;
  isStartLoading = false;
  StopRoutine();
}

// Searches by pointer instead of dropping the front, because load() may have changed or emptied
// the list; a task no longer listed is ignored.
void LoadingManager::RemoveTask(const TaskPtr& task) {
  const auto it = std::find(loadingList.begin(), loadingList.end(), task);
  if (it != loadingList.end()) loadingList.erase(it);
}

void LoadingManager::StopRoutine() {
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(kRoutineKey);
}
