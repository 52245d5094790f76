// The manager's life cycle, its periodic pass over the open list, the
// pending list changes, reloading and the hooks.

#include "ui/manager/ui_manager.h"
#include "ui/rewards/reward_particle_helper.h"

#include <lua.hpp>

#include <algorithm>
#include <exception>
#include <utility>

#include "config/config_tools.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "frame/ports/main_panel_port.h"
#include "frame/ports/ui_base.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"
#include "resources/asset_loader.h"

namespace {

using Platform::Engine::Handle;

bool UIManagerListed(const std::vector<Handle<UIBase>>& list, const Handle<UIBase>& form) {
  return std::find(list.begin(), list.end(), form) != list.end();
}

// The function `name` of the table on top of L's stack, as a hook; empty
// when there is none.
UIManager::LuaUIFunc UIManagerTableFunc(lua_State* L, const char* name) {
  // lua_getfield pushes one value whatever it finds, nil included, so both ways out pop exactly
  // one and leave the table on top for the next lookup.
  lua_getfield(L, -1, name);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 1);
    return {};
  }
  // Taken before the pop, because FromStack reads the function at index -1.
  UIManager::LuaUIFunc fn = Platform::Lua::Delegate<void(std::string)>::FromStack(L, -1, name);
  lua_pop(L, 1);
  return fn;
}

}  // namespace

const std::vector<std::string>& UIManager::MainUIKey() {
  static const std::vector<std::string> keys = {"UI_MainPanel", "Stage_MainUI", "Home_MainUI", "UI_HorseRaceLamp"};
  return keys;
}

// Names are compared whole: "Home_MainUI" matches, "Home_MainUI(Clone)" does not.
bool UIManager::IsMainUIKey(std::string_view name) {
  const std::vector<std::string>& keys = MainUIKey();
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

void UIManager::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UIManager, Platform::Engine::Behaviour>("UIManager", "Game.UI.UIManager");
}

// Searches the scene when the stored handle gives nothing, and returns what it finds without
// storing it; Awake is what sets instance.
UIManager* UIManager::Existing() {
  if (UIManager* stored = instance.Get()) return stored;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  return runtime->FindObjectOfType<UIManager>().Get();
}

UIManager* UIManager::Instance() {
  if (UIManager* existing = Existing()) return existing;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  // Registered ahead of AddComponent, and just when the name is not found, so an existing
  // registration is left alone.
  if (runtime->Registry().Find("UIManager") == nullptr) RegisterType(runtime->Registry());
  return runtime->CreateObject("UIManager")->AddComponent<UIManager>().Get();
}

// Resets statics without destroying anything, so a manager still in the scene is found again by
// Existing(). The Adapt statics are references into UIManagerPort, whose Reset covers them.
void UIManager::TEST_Reset() {
  instance = nullptr;
  OnOpening = false;
  Layer = 5;
  OnOnlyMainUICheckTask = nullptr;
  CanvasSize = {0, 0};
  CanvasSizeW = CanvasSizeH = CanvasSizeHW = CanvasSizeHH = 0;
  ScreenHW = ScreenHH = scaleW = scaleH = 0;
  UIOffsetY = 20;
  UIManagerPort::Reset();
}

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

// The routine that applies the pending list changes and updates the forms:
// one pass at once, then one every 0.25 s, while the manager lives.
Platform::Engine::Routine UIManagerUpdateRoutine(Handle<UIManager> self) {
  const Platform::Engine::WaitSeconds pause(UIManager::kUpdateInterval);
  for (;;) {
    // Looked up anew after each pause, since the manager may be gone by then. The handle is a
    // by-value parameter, so it lives in the coroutine's own frame.
    UIManager* manager = self.Get();
    if (manager == nullptr) co_return;
    // An exception from one form's update cuts this pass short but does not end the routine; the
    // forms after it wait for the next pass.
    try {
      manager->UpdatePass();
    } catch (const std::exception& e) {
      Fun::LogErr(e.what());
    }
    co_await pause;
  }
}

void UIManager::Awake() {
  // A second manager destroys its own object and returns before the set-up below, so the first
  // keeps its instance, loader and camera.
  if (UIManager* other = instance.Get(); other != nullptr && other != this) {
    GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
    return;
  }
  // Stored before StartKeyed below, which hands this handle to the update routine.
  instance = Platform::Engine::HandleOf(this);
  Platform::Engine::Runtime& runtime = GetSceneObject().GetRuntime();
  // Climbs to the topmost ancestor, because the persistent mark is set on that root and not on the
  // manager's own object.
  Platform::Engine::Transform* root = &GetTransform();
  while (Platform::Engine::Transform* parent = root->GetParent().Get()) root = parent;
  root->GetSceneObject().SetPersistent(true);
  assetLoader = std::make_shared<::AssetLoader>();
  RewardParticleHelper::SetAssetLoader(assetLoader);
  layerTrans = {};
  if (Handle<Platform::Engine::SceneObject> found = runtime.FindObject("UIRoot")) {
    uiRoot = Platform::Engine::HandleOf(&found->GetTransform());
    prefabCacheRoot = found->GetTransform().Find("PrefabCache");
  }
  // The node is persistent, so a later manager finds it by name and reuses it. Its zero scale
  // shrinks whatever is parented under it to nothing.
  Handle<Platform::Engine::SceneObject> cache = runtime.FindObject("UICacheNode");
  if (!cache) {
    cache = runtime.CreateObject("UICacheNode");
    cache->SetPersistent(true);
    cache->GetTransform().SetLocalScale({0, 0, 0});
  }
  uiCacheRoot = Platform::Engine::HandleOf(&cache->GetTransform());
  uiCamera = GetSceneObject().GetComponent<Platform::Engine::Camera>();
  UIManagerPort::uiCamera = uiCamera;
  StartKeyed(std::string(kUpdateKey), UIManagerUpdateRoutine(instance), true);
  GameEventManager::RegistEvent("UI_MainPanelVisible", kEventTag, [](const std::string&, const auto&) {});
  GameEventManager::RegistEvent("UI_MainPanelHide", kEventTag, [](const std::string&, const auto&) {});
  FitTablet(uiCamera.Get());
}

void UIManager::Start() {
  // A width of 0 means not measured yet. A measurement made before Start is kept, and OnDestroy
  // puts the 0 back so that the next manager measures again.
  if (CanvasSize.x == 0) RunScreenBinding();
}

void UIManager::RunScreenBinding() {
  InitializeLayerTrans();
  InitializeScreenProperties();
  InitializeScreenNotchSize();
}

void UIManager::OnDestroy() {
  if (GameEventManager::Instance() != nullptr) {
    GameEventManager::UnRegistEvent("UI_MainPanelVisible", kEventTag);
    GameEventManager::UnRegistEvent("UI_MainPanelHide", kEventTag);
  }
  cachedMasks.clear();
  cachedScreenSizeDelta.reset();
  // Covers the routines that StartKeyed ran on this component because there was no CoroutineMgr.
  StopAllRoutines();
  // The pass, the instance and the measured canvas are this manager's own:
  // a later manager starts its pass and binds its own layers. So is what it
  // published of its screen (camera, tablet viewport, safe area, bottom
  // layer): without a manager the utilities read the defaults again, and a
  // map camera made before the next manager does not take this one's
  // viewport.
  if (instance.Get() == this || instance.InstanceId() == GetInstanceID()) {
    // The key is a plain name, not tied to one manager: a duplicate destroyed by Awake must not
    // get here, or it would stop the first manager's pass.
    StopKey(std::string(kUpdateKey));
    instance = nullptr;
    CanvasSize = {0, 0};
    UIManagerPort::Reset();
  }
}

// The routine is moved into whichever host takes it, hence the return after the first. `save` has
// a meaning just for CoroutineMgr; the fallback ignores it.
void UIManager::StartKeyed(const std::string& key, Platform::Engine::Routine routine, bool save) {
  if (CoroutineMgr* host = CoroutineMgr::Instance()) {
    host->StarCor(key, std::move(routine), save);
    return;
  }
  StartRoutine(std::move(routine), key);
}

void UIManager::StopKey(const std::string& key) {
  if (CoroutineMgr* host = CoroutineMgr::Instance()) host->StopKeyCor(key);
}

// --- the periodic pass ---

void UIManager::UpdatePass() {
  // Removals are applied before insertions, so a form in both lists ends up at the back: with A,
  // B, C listed, removing and then appending A gives B, C, A.
  allUISet = allUI;
  for (const Handle<UIBase>& form : removeList) std::erase(allUISet, form);
  for (const Handle<UIBase>& form : insertList)
    if (!UIManagerListed(allUISet, form)) allUISet.push_back(form);
  allUI = std::move(allUISet);
  // A moved-from vector has unspecified content, so it is emptied explicitly. The pending lists
  // are emptied before the updates, so changes requested by an UpdateSelf wait for the next pass.
  allUISet.clear();
  insertList.clear();
  removeList.clear();
  CurrentTime = TimeHelper::ServerTime();
  // The pause holds back the form updates alone; list changes, the time sample and the ConfigTools
  // call go on.
  if (!PauseUpdate) {
    const std::vector<Handle<UIBase>> forms = allUI;  // an update may open or close forms
    for (const Handle<UIBase>& form : forms)
      if (UIBase* base = form.Get(); base != nullptr && base->NeedUpdate) base->UpdateSelf();
  }
  ConfigTools::UpdateDataTime();
}

void UIManager::AppendUIBase(UIBase* uiBase) {
  const Handle<UIBase> form = Platform::Engine::HandleOf(uiBase);
  // A form already listed may be queued again; UpdatePass drops the duplicate when it merges.
  if (!form || UIManagerListed(insertList, form)) return;
  insertList.push_back(form);
}

void UIManager::RemoveUIBase(UIBase* uiBase) {
  const Handle<UIBase> form = Platform::Engine::HandleOf(uiBase);
  // Tests the id and not whether the handle still resolves, as AppendUIBase does, so just a handle
  // without an id is refused.
  if (form.InstanceId() == 0) return;
  // Withdrawing the pending insertion is enough for a form that no pass has listed yet.
  if (const auto pending = std::find(insertList.begin(), insertList.end(), form); pending != insertList.end()) {
    insertList.erase(pending);
    return;
  }
  if (!UIManagerListed(removeList, form)) removeList.push_back(form);
}

// --- reload ---

void UIManager::StartReload() {
  // Set before the forms are told, so no periodic update reaches them between this call and
  // ReloadSuccess. Forms still waiting in insertList are not told.
  PauseUpdate = true;
  const std::vector<Handle<UIBase>> forms = allUI;
  for (const Handle<UIBase>& form : forms)
    if (UIBase* base = form.Get()) base->StartReload();
}

void UIManager::ReloadSuccess() {
  PauseUpdate = false;
  const std::vector<Handle<UIBase>> forms = allUI;
  for (const Handle<UIBase>& form : forms)
    if (UIBase* base = form.Get()) base->ReloadSelf();
}

void UIManager::Dispose() {
  CloseAllUI({}, true);
  DisposeFlyAndClick();
}

// --- hooks ---

void UIManager::SetLuaScript(const Platform::Lua::LuaRef& table) {
  if (!table.IsLive()) {
    SetLuaScriptFuncs({}, {});
    return;
  }
  // The lock is held until the function returns, which covers all the stack work below.
  const auto guard = table.Lock();
  lua_State* L = table.Push();
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    SetLuaScriptFuncs({}, {});
    return;
  }
  LuaUIFunc onOpen = UIManagerTableFunc(L, "OnOpenUI");
  LuaUIFunc onClose = UIManagerTableFunc(L, "OnCloseUI");
  // Pops the table that Push left; the branch for a value that is no table does the same, so the
  // stack is balanced on each path.
  lua_pop(L, 1);
  SetLuaScriptFuncs(std::move(onOpen), std::move(onClose));
}

void UIManager::SetLuaScriptFuncs(LuaUIFunc onOpen, LuaUIFunc onClose) {
  LuaFuncOnOpen = std::move(onOpen);
  LuaFuncOnClose = std::move(onClose);
}

void UIManager::AppendShowFormMainAnimationDelegate(ShowFormMainAnimationHandleDelegate handle) {
  onShowFormMainAnimationHandle.Add(std::move(handle));
}

// Finds the handler by what it wraps, because std::function objects cannot be compared with each
// other. A script handler is matched by its Lua function, a native one by its plain function
// pointer.
void UIManager::RemoveShowFormMainAnimationDelegate(const ShowFormMainAnimationHandleDelegate& handle) {
  using D = Platform::Lua::Delegate<void(int32_t, bool, Action)>;
  using Plain = void (*)(int32_t, bool, Action);
  const Platform::Lua::detail::ScriptFunction* script = D::ScriptOf(handle);
  // target gives null unless the handler holds exactly this pointer type, so a native lambda
  // matches nothing and no handler is removed for it.
  const Plain* plain = handle.target<Plain>();
  onShowFormMainAnimationHandle.RemoveLast([&](const ShowFormMainAnimationHandleDelegate& h) {
    if (script != nullptr) {
      const Platform::Lua::detail::ScriptFunction* other = D::ScriptOf(h);
      // A native handler can never equal a script one, so it is passed over before the Lua stack
      // is touched.
      if (other == nullptr) return false;
      const auto guard = script->Lock();
      lua_State* L = script->Push();
      // The function wanted is pushed and compared with the candidate on the stack, then popped,
      // for each script handler examined.
      const bool same = other->Is(L, -1);
      lua_pop(L, 1);
      return same;
    }
    const Plain* candidate = h.target<Plain>();
    return plain != nullptr && candidate != nullptr && *plain == *candidate;
  });
}

// Drops the home-map and main-animation handlers; the close-form handler, the script functions and
// the function-UI listeners stay in place.
void UIManager::UnregisterAllDelegate() {
  onShowFormFinishHomeMapHandle = nullptr;
  onShowFormMainAnimationHandle.Clear();
}

void UIManager::RegistFuncUIStateListener(std::shared_ptr<FuncUIStateListener> listener) {
  if (listener == nullptr) return;
  // std::move is just a cast here: funcTarget is read for the key before the assignment takes the
  // pointer over.
  allFuncUIStateListeners[static_cast<int32_t>(listener->funcTarget)] = std::move(listener);
}

bool UIManager::MainPanelVisible() const {
  return MainPanelPort::Get()->IsShow() || IsGuideShow;
}
