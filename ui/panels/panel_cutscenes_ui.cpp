/*
 * Plays a single transition panel and runs the caller's callback after its opening time. Show
 * creates the panel, and Start begins the wait that ends in the callback; Close starts a delay,
 * then a closing wait that ends in Finish, while CloseImm skips both. The static instance and
 * isShow are shared by all these paths. Waits run under CoroutineMgr keys, where starting a key
 * replaces the wait already under it, and they hold handles because the panel may be destroyed
 * before they end.
 */
#include "ui/panels/panel_cutscenes_ui.h"

#include <memory>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "platform/assets/asset.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"

namespace {

using Platform::Engine::Routine;

// Arguments are taken by value because the coroutine outlives the call that made it; a reference
// or string_view could dangle after the first co_await. The key is stopped last, once the action
// has run.
Routine CutscenesWait(float seconds, std::function<void()> action, std::string stopKey) {
  co_await Platform::Engine::WaitSeconds(seconds);
  if (action) action();
  if (!stopKey.empty())
    if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(stopKey);
}

// Stopping the key first keeps at most one wait per key. Without a manager the routine is dropped
// and its action does not run.
void CutscenesStart(std::string_view key, Routine routine) {
  CoroutineMgr* manager = CoroutineMgr::Instance();
  if (manager == nullptr) return;
  manager->StopKeyCor(key);
  manager->StarCor(key, std::move(routine));
}

// Gives null when the runtime or any node on the way is absent; Show then instantiates the
// template with a null parent.
Platform::Engine::Transform* CutscenesTopLayer() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  auto main = runtime->FindObject("MainNode");
  if (!main) return nullptr;
  auto ui = main->GetTransform().Find("UIRoot");
  return ui ? ui->Find("TopLayer").Get() : nullptr;
}

void CutscenesRaise(const char* key) { GameEventManager::CallEvent(key, true, nullptr); }

}  // namespace

void PanelCutscenesUI::TEST_Reset() {
  instance = nullptr;
  isShow = false;
}

// With no panel, one is made and the callback stored; if the template or runtime is unavailable,
// an error is logged and the callback is not run. While opening, a new callback replaces the
// stored one, so only the latest caller is told. When open, the callback runs at once and is not
// stored.
void PanelCutscenesUI::Show(Action callback) {
  PanelCutscenesUI* panel = instance.Get();
  if (panel == nullptr) {
    const auto& builtins = ResourceManager::GetBuiltinResources();
    const auto model = builtins != nullptr ? std::dynamic_pointer_cast<Platform::Assets::ObjectTemplate>(builtins->Load(
                                                 kTemplate, Platform::Assets::AssetKind::Template))
                                           : nullptr;
    Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
    if (model == nullptr || runtime == nullptr) {
      Platform::Engine::EngineLog::Error("No built-in template " + std::string(kTemplate));
      return;
    }
    Platform::Engine::Handle<Platform::Engine::SceneObject> obj = model->Instantiate(*runtime, CutscenesTopLayer());
    if (!obj) return;
    Platform::Engine::Handle<PanelCutscenesUI> made = obj->GetComponent<PanelCutscenesUI>();
    if (!made) made = obj->AddComponent<PanelCutscenesUI>();
    instance = made;
    // Can be set after the component exists because the wait begun by Start reads the callback
    // only when it ends.
    made->callback = std::move(callback);
    made->isAnimationOver = false;
    isShow = true;
    CutscenesRaise("CutscenesUIShow");
    return;
  }
  // Tested before isAnimationOver, which is still true on an open panel that has begun to close;
  // the other order would run the callback at once while the panel goes on closing.
  if (panel->isStartClose) {
    panel->callback = std::move(callback);
    panel->ReStart();
  } else if (panel->isAnimationOver) {
    if (callback) callback();
  } else {
    panel->callback = std::move(callback);
  }
}

void PanelCutscenesUI::Awake() { animator = GetSceneObject().GetComponent<Platform::Engine::Animator>(); }

void PanelCutscenesUI::Start() {
  RestartAnimatorWait([self = Platform::Engine::HandleOf(this)] {
    PanelCutscenesUI* p = self.Get();
    if (p == nullptr) return;
    p->isAnimationOver = true;
    if (p->callback) p->callback();
  });
}

void PanelCutscenesUI::RestartAnimatorWait(Action after) {
  CutscenesStart(kAnimatorKey, CutscenesWait(kAnimationWait, std::move(after), std::string(kAnimatorKey)));
}

void PanelCutscenesUI::ReStart() {
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) {
    manager->StopKeyCor(kCloseKey);
    manager->StopKeyCor(kStartKey);
  }
  // CloseUI plays the animator at speed 1, so -1 runs that closing movement backwards.
  if (Platform::Engine::Animator* a = animator.Get()) a->SetSpeed(-1);
  speedParam = 1;
  // Reusing the animator key matters here: a closing wait pending under it would otherwise still
  // reach Finish and destroy the reopened panel.
  RestartAnimatorWait([self = Platform::Engine::HandleOf(this)] {
    PanelCutscenesUI* p = self.Get();
    if (p == nullptr) return;
    p->isAnimationOver = true;
    // Speed 0 holds the animation where the rewind has brought it.
    if (Platform::Engine::Animator* a = p->animator.Get()) a->SetSpeed(0);
    if (p->callback) p->callback();
  });
}

void PanelCutscenesUI::Close() {
  if (PanelCutscenesUI* panel = instance.Get()) panel->CloseUI();
}

// Finish comes about 0.25 + 0.333 = 0.583 s after the call, or after 0.25 s when there is no
// animator to play. Calling again during the first delay restarts that delay.
void PanelCutscenesUI::CloseUI() {
  isStartClose = true;
  CoroutineMgr* manager = CoroutineMgr::Instance();
  if (manager == nullptr) return;
  manager->StopKeyCor(kCloseKey);
  const auto self = Platform::Engine::HandleOf(this);
  manager->StarCor(kCloseKey, CutscenesWait(kCloseWait, [self] {
    PanelCutscenesUI* p = self.Get();
    if (p == nullptr) return;
    if (p->animator.Get() == nullptr) {
      p->Finish();
      return;
    }
    p->animator->SetSpeed(1);
    p->speedParam = -1;
    // Runs under the animator key, since the enclosing wait stops the close key as soon as this
    // action returns.
    p->RestartAnimatorWait([self] {
      if (PanelCutscenesUI* q = self.Get()) q->Finish();
    });
  }, std::string(kCloseKey)));
}

// State is cleared before the event goes out, so a listener that calls Show gets a new panel. The
// instance is cleared only if it is still this panel.
void PanelCutscenesUI::Finish() {
  if (instance.Get() == this) instance = nullptr;
  isShow = false;
  CutscenesRaise("CutscenesUIHide");
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->Destroy(&GetSceneObject());
}

void PanelCutscenesUI::CloseImm() {
  PanelCutscenesUI* panel = instance.Get();
  if (panel == nullptr) return;
  // Raised while instance and isShow are still set, so a listener asking IsShow gets true here and
  // false in Finish.
  CutscenesRaise("CutscenesUIHide");
  isShow = false;
  instance = nullptr;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->Destroy(&panel->GetSceneObject());
}
