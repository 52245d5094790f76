// Showing and closing forms: reuse or load, the show-finish of the
// immediate and the staged path, the close and its final steps, and the
// close-all operations.

#include <algorithm>
#include <exception>
#include <utility>

#include "frame/game_event_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/ui_base.h"
#include "game_utils/fun.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "game_utils/ui_animation_com.h"
#include "platform/engine/routine.h"
#include "resources/asset_loader.h"
#include "resources/despawn_type.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_internal.h"
#include "ui/ports/ui_bars_port.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using UIManagerInternal::ConfigOf;
using UIManagerInternal::FormName;

// Opens and closes forms along two open paths and one close path. BeginShow resolves the config
// record and layer for both open paths and finishes a reusable form on the spot; otherwise it
// returns a ShowRequest that travels with the load. ShowForm completes that request in one
// ShowFinish call, while ShowFormASync spreads the same steps over frames in a keyed routine.
// Closing runs CloseForm, CloseFinish, CloseFinal, the last possibly delayed by a close animation,
// and CloseUI and the close-all operations go through CloseForm. Loads, frames and scripts can
// outlive a form, a layer or the manager, so these are held as handles and checked again before
// use.
constexpr const char* kUIManagerFormGoneLog = " >>>> UI OnClose Destroy Object NIl .......";

// Makes the form the last child of `layer`, its local placement kept.
void UIManagerPlaceOnTop(SceneObject& form, Transform& layer) {
  Transform& transform = form.GetTransform();
  transform.SetParent(&layer);
  // The count is read after SetParent, so it includes the form: a layer that had 3 children now
  // has 4, and the form gets index 3. A form already in the layer leaves the count unchanged and
  // just moves to the end.
  transform.SetSiblingIndex(layer.ChildCount() - 1);
}

// Does nothing for an empty handle. The staged path uses scale 0 to keep a form unseen while it is
// built and 1 to reveal it.
void UIManagerSetScale(const UIManager::GameObject& form, float scale) {
  if (SceneObject* object = form.Get()) object->GetTransform().SetLocalScale({scale, scale, scale});
}

}  // namespace

// --- opening ---

UIManager::GameObject UIManager::FindReusableForm(const std::string& formKey, const UIResourceConfigParam& param,
                                                  Transform& layer) {
  // Tries the layer, then the cache, then the preloaded forms. The first two match the config's
  // UIName, the preloaded map is looked up by formKey, so both names matter when a form is
  // renamed.
  const std::string& uiName = param.UIName.str();
  if (GameObject inLayer = UIManagerInternal::FirstChildNamed(layer, uiName)) return inLayer;
  if (Transform* cache = uiCacheRoot.Get())
    if (GameObject kept = UIManagerInternal::FirstChildNamed(*cache, uiName)) {
      // CloseFinal deactivates a form when it parks it here, so it must be woken before it is
      // shown again.
      kept->SetActive(true);
      return kept;
    }
  // An entry whose object has since been destroyed counts as a miss, and the caller loads a new
  // one.
  if (const auto preloaded = allPreloadUI.find(formKey); preloaded != allPreloadUI.end() && preloaded->second) {
    preloaded->second->SetActive(true);
    return preloaded->second;
  }
  return {};
}

// Null means there is nothing left to do: either the form cannot be shown or a reused one is
// already finished. Callers that get a request must load the object and run the show-finish
// themselves.
std::shared_ptr<UIManager::ShowRequest> UIManager::BeginShow(const std::string& formKey, bool useMask,
                                                            FormCallback callback, Action animFinishCallback,
                                                            bool logMissing) {
  ConfigParam param = ConfigOf(formKey);
  if (param == nullptr) {
    if (logMissing) Fun::LogErr("UIManager.ShowForm----uiResourcesParam=nil----", formKey);
    return nullptr;
  }
  // Cleared before the layer lookup, so asking for a form other than a main one clears it even if
  // no layer is found. CloseFinal reads the flag to decide on its task.
  if (!IsMainUIKey(formKey)) openOnlyMainUI = false;
  Platform::Engine::RectTransform* layer = LayerOf(param->UIType);
  if (layer == nullptr) return nullptr;
  // Shared, because the load's callback or routine needs the request after the caller has
  // returned. The layer is stored as a handle since it may vanish during the load.
  auto request = std::make_shared<ShowRequest>(ShowRequest{formKey, param, Platform::Engine::HandleOf(layer), {},
                                                           useMask, std::move(callback), std::move(animFinishCallback)});
  if (GameObject found = FindReusableForm(formKey, *param, *layer)) {
    UIManagerPlaceOnTop(*found, *layer);
    request->obj = found;
    // A reused form is finished within this call on both paths, so even ShowFormASync may run its
    // callbacks before it returns, without the staged steps.
    ShowFinish(*request);
    return nullptr;
  }
  return request;
}

void UIManager::ShowForm(const std::string& formKey, bool useMask, FormCallback callback, Action animFinishCallback) {
  const std::shared_ptr<ShowRequest> request =
      BeginShow(formKey, useMask, std::move(callback), std::move(animFinishCallback), true);
  if (request == nullptr) return;
  const Handle<UIManager> self = Platform::Engine::HandleOf(this);
  UIAssetLoaderAdapter::LoadGameObjectASyncAnswered(
      request->param->UIPath.view(), request->layer, [self, request](GameObject obj) {
        UIManager* manager = self.Get();
        // The load can answer after the manager is destroyed, which is why the callback holds a
        // handle and not `this`.
        if (manager == nullptr) return;
        if (!obj) {
          Fun::LogErr("Failed to load UI form: " + request->formKey);
          return;
        }
        // Must come before the move below, which gives the object to the request. If the layer is
        // gone, the form stays where the loader put it.
        if (Transform* layer = request->layer.Get()) UIManagerPlaceOnTop(*obj, *layer);
        request->obj = std::move(obj);
        manager->ShowFinish(*request);
      });
}

// Marks the object as an open form. The UIBase gets the config's UIName, not the formKey, as its
// uiKey. False means there is no config or the form is gone, and callers must stop, since the
// later steps use `param` unchecked.
bool UIManager::PrepareShownForm(const ShowRequest& request) {
  SceneObject* form = request.obj.Get();
  if (request.param == nullptr || form == nullptr) return false;
  Handle<UIBase> base = UIManagerInternal::GetOrAdd<UIBase>(*form);
  base->uiKey = request.param->UIName.str();
  base->UseMask = request.useMask;
  AppendUIBase(base.Get());
  if (request.useMask) SetMask(request.layer.Get());
  return true;
}

void UIManager::AdaptShownForm(const ShowRequest& request) {
  SceneObject* form = request.obj.Get();
  if (form == nullptr) return;
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&form->GetTransform());
  // Only a non-tablet form with AdaptScreenArea 1 gets the safe-area component; tablets and other
  // forms are resized by ChangePanelSize.
  if (!isTablet && request.param->AdaptScreenArea == 1) {
    if (rect == nullptr) return;
    UIManagerInternal::GetOrAdd<UIAdaptScreenSafeArea>(*form)->StartAdapt(request.param->UIName == "UI_MainPanel");
    return;
  }
  ChangePanelSize(rect, false);
}

void UIManager::PlayOpenAnimation(const ShowRequest& request, bool setScaleAtEnd) {
  SceneObject& form = *request.obj;
  Handle<UIAnimationCom> animation = UIManagerInternal::GetOrAdd<UIAnimationCom>(form);
  animation->SetAnimationInfo(request.param->UIAnimationIn, request.param->UIAnimationOut);
  const Handle<UIManager> self = Platform::Engine::HandleOf(this);
  const Handle<UIBase> base = form.GetComponent<UIBase>();
  // Captures copies and handles and not the request, whose lifetime the animation does not
  // control. The hook is copied before the call, so a hook that replaces OnAnimationOver does not
  // destroy the function being run.
  animation->PlayAnimation([self, base, obj = request.obj, animFinish = request.animFinishCallback, setScaleAtEnd] {
    if (UIBase* b = base.Get(); b != nullptr && b->OnAnimationOver) {
      const Action hook = b->OnAnimationOver;
      hook();
    }
    if (animFinish) animFinish();
    if (UIManager* manager = self.Get()) manager->CheckIsMainUI();
    // Wanted on the staged path alone, which starts the form at scale 0.
    if (setScaleAtEnd) UIManagerSetScale(obj, 1);
  });
}

// Tells the function listener first, then the request's callback and the Lua open function, then
// the home map handler. `callbackFirst` sets the order of the middle two: ShowFinish runs the
// callback first, the staged routine the Lua function first.
void UIManager::TellOpened(const ShowRequest& request, bool callbackFirst) {
  const UIResourceConfigParam& param = *request.param;
  const std::string uiName = param.UIName.str();
  // The local shared_ptr keeps the listener alive if its own callback unregisters it.
  if (const auto found = allFuncUIStateListeners.find(param.GoToTagert); found != allFuncUIStateListeners.end())
    if (const std::shared_ptr<FuncUIStateListener> listener = found->second; listener && listener->onFuncUIOpened)
      listener->onFuncUIOpened(static_cast<FunctionTagertEnum>(param.GoToTagert),
                               static_cast<FunctionEnum>(param.Function));
  const auto openUI = [this, &uiName] {
    if (const LuaUIFunc fn = LuaFuncOnOpen) fn(uiName);
  };
  if (!callbackFirst) openUI();
  if (request.callback) request.callback(request.obj);
  if (callbackFirst) openUI();
  if (uiName != "UI_HomeEdit" && onShowFormFinishHomeMapHandle) {
    const ShowFormFinishHomeMapHandleDelegate handler = onShowFormFinishHomeMapHandle;
    handler();
  }
}

void UIManager::ShowFinish(const ShowRequest& request) {
  if (!PrepareShownForm(request)) return;
  AdaptShownForm(request);
  const UIResourceConfigParam& param = *request.param;
  if (param.UIName == "Home_MainUI" || param.UIName == "Stage_MainUI") {
    onShowFormMainAnimationHandle.Invoke(param.MainAroundEffect, param.MainAroundEffect > 0,
                                         request.animFinishCallback);
    if (request.animFinishCallback) request.animFinishCallback();
    CheckIsMainUI();
  } else {
    onShowFormMainAnimationHandle.Invoke(param.MainAroundEffect, false, Action{});
    // -1 means no open animation, so the finish callback and CheckIsMainUI, otherwise run at the
    // animation's end, run here.
    if (param.UIAnimationIn == -1) {
      if (request.animFinishCallback) request.animFinishCallback();
      CheckIsMainUI();
    } else {
      PlayOpenAnimation(request, false);
    }
  }
  // Does not wait for the open animation to end; code that needs the end uses animFinishCallback.
  TellOpened(request, true);
}

// The staged show-finish, one step a frame; ends early when the manager
// or the form is gone.
Platform::Engine::Routine UIManagerStagedShowRoutine(Handle<UIManager> self,
                                                     std::shared_ptr<UIManager::ShowRequest> request) {
  UIManager* manager = self.Get();
  if (manager == nullptr || !manager->PrepareStagedForm(*request)) co_return;
  co_await Platform::Engine::NextFrame{};
  // Manager and form are looked up again after the waits, as either may have been destroyed in
  // between. The request is shared, so `param` stays valid throughout.
  if ((manager = self.Get()) == nullptr || !request->obj) co_return;
  manager->AdaptShownForm(*request);
  co_await Platform::Engine::NextFrame{};
  if ((manager = self.Get()) == nullptr) co_return;
  if (!request->obj) {
    Fun::OutputLog(1, kUIManagerFormGoneLog);
    co_return;
  }
  const UIResourceConfigParam& param = *request->param;
  if (UIManager::IsMainUIKey(param.UIName.view())) {
    manager->onShowFormMainAnimationHandle.Invoke(param.MainAroundEffect, param.MainAroundEffect > 0,
                                                  request->animFinishCallback);
    // Main forms play no open animation here, so they are revealed now.
    UIManagerSetScale(request->obj, 1);
  } else {
    manager->onShowFormMainAnimationHandle.Invoke(param.MainAroundEffect, false, UIManager::Action{});
    if (param.UIAnimationIn == -1) {
      if (request->animFinishCallback) request->animFinishCallback();
      manager->CheckIsMainUI();
    } else {
      manager->PlayOpenAnimation(*request, true);
    }
  }
  co_await Platform::Engine::NextFrame{};
  if ((manager = self.Get()) == nullptr || !request->obj) co_return;
  manager->TellOpened(*request, false);
  // Reveals forms with UIAnimationIn -1, which nothing earlier in this routine brings back from
  // scale 0. Harmless if a callback has just destroyed the form.
  UIManagerSetScale(request->obj, 1);
  // One more frame passes before the caller frees the load key.
  co_await Platform::Engine::NextFrame{};
}

bool UIManager::PrepareStagedForm(const ShowRequest& request) {
  SceneObject* form = request.obj.Get();
  if (request.param == nullptr || form == nullptr) return false;
  // Hidden before the UIBase is added, because the remaining steps take several frames.
  UIManagerSetScale(request.obj, 0);
  return PrepareShownForm(request);
}

// The load routine of ShowFormASync, under `key`: loads the template,
// waits for it (a frame at least, so the key is held when it is freed),
// runs the staged show-finish and frees the key.
Platform::Engine::Routine UIManagerLoadUIRoutine(Handle<UIManager> self,
                                                 std::shared_ptr<UIManager::ShowRequest> request, std::string key) {
  // Shared with the loader's callback, so a late answer still has somewhere to write if the
  // routine has ended. `told` separates a load that failed from one still running.
  struct Arrival {
    bool told = false;
    UIManager::GameObject obj;
  };
  const auto arrival = std::make_shared<Arrival>();
  const Handle<Transform> parent = request->layer;
  UIAssetLoaderAdapter::LoadGameObjectASyncAnswered(request->param->UIPath.view(), parent,
                                                    [arrival](UIManager::GameObject obj) {
                                                      // The routine resumes on a later frame; without this
                                                      // the form would show at its own scale until then.
                                                      UIManagerSetScale(obj, 0);
                                                      arrival->obj = std::move(obj);
                                                      arrival->told = true;
                                                    });
  do {
    co_await Platform::Engine::NextFrame{};
  } while (!arrival->told);
  if (!arrival->obj) {
    Fun::LogErr("Failed to load UI form: " + request->param->UIName.str());
    UIManager::StopKey(key);
    co_return;
  }
  if (Transform* layer = request->layer.Get()) UIManagerPlaceOnTop(*arrival->obj, *layer);
  request->obj = arrival->obj;
  // The key is freed on failure too, and the exception passes on.
  try {
    co_await UIManagerStagedShowRoutine(self, request);
  } catch (const std::exception&) {
    UIManager::StopKey(key);
    throw;
  }
  UIManager::StopKey(key);
}

void UIManager::ShowFormASync(const std::string& formKey, bool useMask, FormCallback callback,
                              Action animFinishCallback) {
  std::shared_ptr<ShowRequest> request =
      BeginShow(formKey, useMask, std::move(callback), std::move(animFinishCallback), false);
  if (request == nullptr) return;
  // Form "UI_Bag" gives key "LoadUI_UI_Bag". The routine takes its own copy, since this local is
  // gone by the time it resumes.
  std::string key = "LoadUI_" + formKey;
  StartKeyed(key, UIManagerLoadUIRoutine(Platform::Engine::HandleOf(this), std::move(request), key), false);
}

// --- closing ---

bool UIManager::CloseForm(const std::string& formKey, bool useCache, ConfigParam uiResourcesParam,
                          GameObject formObject, Transform* layer) {
  // Whatever the caller leaves out is looked up from the config. False means no config or no such
  // form; true means the close has begun, though an animation may still delay CloseFinal.
  if (uiResourcesParam == nullptr) uiResourcesParam = ConfigOf(formKey);
  if (uiResourcesParam == nullptr) return false;
  if (layer == nullptr) layer = LayerOf(uiResourcesParam->UIType);
  // kept: the child is found by the key, not the UI name; scripts rely on it
  if (!formObject && layer != nullptr) formObject = UIManagerInternal::FirstChildNamed(*layer, formKey);
  if (!formObject) return false;
  CloseFinish(formKey, formObject, useCache, layer, uiResourcesParam);
  if (closeFormHandler) {
    const HandlerListenerCloseForm handler = closeFormHandler;
    handler(formKey);
  }
  return true;
}

void UIManager::CloseFinish(const std::string& formKey, GameObject obj, bool useCache, Transform* layer,
                            const ConfigParam& param) {
  SceneObject& form = *obj;
  if (!useCache)
    if (Handle<UIBase> base = form.GetComponent<UIBase>()) RemoveUIBase(base.Get());
  if (Handle<LuaScript> script = form.GetComponent<LuaScript>()) script->DoLuaEvent(LuaEventEnum::OnClose);
  const TransformHandle layerHandle = Platform::Engine::HandleOf(layer);
  // The OnClose script may have destroyed the form, so `obj` is tested again and `form` is no
  // longer used.
  if (Handle<UIAnimationCom> animation = obj ? obj->GetComponent<UIAnimationCom>() : Handle<UIAnimationCom>()) {
    const Handle<UIManager> self = Platform::Engine::HandleOf(this);
    animation->ResetAnimation([self, formKey, obj, useCache, layerHandle, param] {
      if (UIManager* manager = self.Get()) manager->CloseFinal(formKey, obj, useCache, layerHandle, param);
    });
  } else {
    CloseFinal(formKey, obj, useCache, layerHandle, param);
  }
  // Listener and Lua close function are told without waiting for a close animation.
  if (const auto found = allFuncUIStateListeners.find(param->GoToTagert); found != allFuncUIStateListeners.end())
    if (const std::shared_ptr<FuncUIStateListener> listener = found->second; listener && listener->onFuncUIClosed)
      listener->onFuncUIClosed(static_cast<FunctionTagertEnum>(param->GoToTagert),
                               static_cast<FunctionEnum>(param->Function));
  if (const LuaUIFunc fn = LuaFuncOnClose) fn(param->UIName.str());
}

void UIManager::CloseFinal(const std::string& formKey, GameObject obj, bool useCache, TransformHandle layer,
                           const ConfigParam& param) {
  // A form destroyed during its animation is skipped, but the layer's mask and the main UI state
  // are still updated.
  if (SceneObject* form = obj.Get()) {
    if (Transform* cache = uiCacheRoot.Get()) form->GetTransform().SetParent(cache);
    form->SetActive(false);
    // Preloaded forms are kept even without useCache, so FindReusableForm can hand them out again.
    if (!useCache && !allPreloadUI.contains(formKey)) assetLoader->DestroyGameObject(obj, DespawnType::Destroy);
  }
  if (Transform* layerTransform = layer.Get()) {
    // Comes after the form has been moved to the cache, so the mask is worked out without it among
    // the layer's children.
    CloseMask(layerTransform);
    SetMask(layerTransform, true);
  }
  if (param->MainAroundEffect > 0 && param->UIName != "Home_MainUI" && param->UIName != "Stage_MainUI")
    onShowFormMainAnimationHandle.Invoke(param->MainAroundEffect, true, Action{});
  CheckIsMainUI();
  if (openOnlyMainUI && OnOnlyMainUICheckTask) {
    const HandlerOnOnlyMainUICheckTask task = OnOnlyMainUICheckTask;
    task();
  }
}

// A short close: it plays no animation, leaves masks alone and tells neither the close handler nor
// the function listeners.
void UIManager::CloseFormInParent(Transform* parentTrans, const std::string& formKey, bool useCache) {
  if (parentTrans == nullptr) return;
  const GameObject form = UIManagerInternal::FirstChildNamed(*parentTrans, formKey);
  if (!form) return;
  if (Handle<UIBase> base = form->GetComponent<UIBase>()) RemoveUIBase(base.Get());
  if (Handle<LuaScript> script = form->GetComponent<LuaScript>()) script->DoLuaEvent(LuaEventEnum::OnClose);
  // The OnClose script may already have destroyed the form.
  if (!form) return;
  if (!useCache) {
    assetLoader->DestroyGameObject(form, DespawnType::Destroy);
  } else if (Transform* cache = uiCacheRoot.Get()) {
    form->GetTransform().SetParent(cache);
  }
}

void UIManager::CloseUI(int32_t layerType, const std::vector<std::string>* excludeUIList) {
  Transform* layer = LayerOf(layerType);
  if (layer == nullptr) return;
  // Closing moves or destroys children and shifts their indices, so handles are collected first
  // and then walked from the topmost down.
  std::vector<GameObject> children;
  for (int32_t i = 0; i < layer->ChildCount(); ++i)
    children.push_back(Platform::Engine::HandleOf(&layer->GetChild(i)->GetSceneObject()));
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // An earlier close may have destroyed this child. The mask object is not a form and stays.
    if (!*it || (*it)->GetName() == "Mask") continue;
    const std::string name(FormName((*it)->GetName()));
    if (excludeUIList != nullptr && std::find(excludeUIList->begin(), excludeUIList->end(), name) != excludeUIList->end())
      continue;
    // Children without a config record are left alone. Passing the child itself closes this very
    // object, not the first one of the same name.
    if (ConfigParam param = ConfigOf(name)) CloseForm(name, false, param, *it, nullptr);
  }
}

void UIManager::CloseAllUI(const std::vector<std::string>& excludeUIs, bool resetMainBottom) {
  isHideAllUI = false;
  const std::shared_ptr<IUIBarsPort> bars = UIBarsPort::Get();
  bars->ResetEconomyParent();
  if (resetMainBottom) bars->ResetMainBottomParent();
  bars->ResetPlayerInfoParent();
  // Each layer is closed with the same exclusions, Top first; the map event follows once all three
  // are done.
  for (const LayerEnum layer : {LayerEnum::Top, LayerEnum::Middle, LayerEnum::Bottom})
    CloseUI(static_cast<int32_t>(layer), &excludeUIs);
  GameEventManager::CallEvent("ShowCurrentMap", true, nullptr);
}

void UIManager::CloseAllUIByExcludeMainUI(bool resetMainBottom) {
  isHideAllUI = false;
  CloseAllUI(MainUIKey(), resetMainBottom);
}

void UIManager::CloseAllOpenUI(const std::vector<std::string>& allOpenUI) {
  isHideAllUI = false;
  // Keys that are not open just return false. The list must not change while it is walked, so do
  // not pass one that closing a form edits.
  for (const std::string& key : allOpenUI) CloseForm(key);
}
