/*
 * Runs a preloading task that is driven by repeated calls of load. The first call starts the forms
 * and marks the step finished without waiting for their callbacks; later calls find progress at
 * 100 and go by the name list instead. Each form reports to callbackPerloadingUI, at once when it
 * has no path, otherwise when its object is handed over.
 */
#include "resources/perloading_prefabs.h"

#include <algorithm>

#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/global_res_main.h"
#include "resources/ports/ui_resource_rows_port.h"

LoadingStep PerloadingPrefabs::load() {
  if (step.progress == 0) {
    startLoad();
  } else if (loadingUIList.has_value() && !loadingUIList->empty()) {
    step.progress = std::min(step.progress + 1, 80);
    step.isFinished = false;
  } else {
    step.progress = 100;
    step.isFinished = true;
    loadingUIList.reset();
  }
  return step;
}

void PerloadingPrefabs::startLoad() {
  Platform::Engine::Transform* uiPoor = nullptr;
  // Without a runtime or a "UIPool" object the parent stays null and the forms are still
  // requested.
  if (const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    if (Platform::Engine::SceneObject* pool = runtime->FindObject("UIPool").Get()) uiPoor = &pool->GetTransform();
  for (const std::string& name : PERLOADING_UI)
    perloadingUI(name, [this](const std::string& loaded) { callbackPerloadingUI(loaded); }, uiPoor);
  step.progress = 100;
  step.isFinished = true;
}

void PerloadingPrefabs::perloadingUI(const std::string& uiName, const PerloadingCallback& callback,
                                     Platform::Engine::Transform* uiPoor) {
  const std::optional<CommonLang::Str> path = Resource::UiResourceRowsPort::Get().FindUIPath(uiName);
  if (!path.has_value()) {
    // A form without a path still reports, so its name would not stay on the list.
    if (callback) callback(uiName);
    return;
  }
  ResMain::LoadGameObject(path->view(), uiPoor, [uiName, callback](ResMain::GameObject obj) {
    obj->SetActive(false);
    obj->SetName(uiName);
    if (callback) callback(uiName);
  });
}

void PerloadingPrefabs::callbackPerloadingUI(const std::string& name) {
  if (!loadingUIList.has_value()) return;
  const auto it = std::find(loadingUIList->begin(), loadingUIList->end(), name);
  if (it != loadingUIList->end()) loadingUIList->erase(it);
  // Tested even when the name was not found: the list starts empty, so the first report drops it
  // and later ones return at the top.
  if (loadingUIList->empty()) loadingUIList.reset();
}
