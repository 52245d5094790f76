/*
 * Runs the single feature panel and leaves its drawing to Lua. Show finds or makes the panel and
 * calls Set, which asks the script to set up and, on a true answer, starts AnimationLoop. A false
 * answer at setup or at a later step leads to Dispose, which lets the script tear down and then
 * parks the panel through Recover. The instance and the step wait are static, so the wait outlives
 * a destroyed panel.
 */
#include "battle_view/panel_feature_skill.h"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_view_port.h"
#include "frame/coroutine_mgr.h"
#include "frame/lua_script.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"

namespace {

using Platform::Engine::EngineLog;

// How a script result converts to a bool: booleans as they are, numbers
// when not zero, the text "true" in any case; anything else is false.
bool ResultTruth(lua_State* L, int idx) {
  // The number 1 is true but the text "1" is false, while "True" is true.
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) != 0;
    case LUA_TNUMBER:
      return lua_tonumber(L, idx) != 0;
    case LUA_TSTRING: {
      std::string text = lua_tostring(L, idx);
      // The cast matters: tolower is undefined for a negative char other than EOF.
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text == "true";
    }
    default:
      return false;
  }
}

}  // namespace

void ParkFeaturePanel(Platform::Engine::Transform& panel) {
  if (Platform::Engine::SceneObject* root = BattleMain::Root.Get()) panel.SetParent(&root->GetTransform());
  const float at = PanelFeatureSkill::ParkedAt;
  // Set after the reparenting, because the position is local to the new parent.
  panel.SetLocalPosition({at, at, at});
}

void PanelFeatureSkill::ResetForTests() {
  instance = nullptr;
  waitFrame.reset();
}

void PanelFeatureSkill::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<PanelFeatureSkill, UIBase>("PanelFeatureSkill", "Game.Battle.PanelFeatureSkill");
}

// The panel is returned even when its script declines the skill; Set has disposed and parked it by
// then.
PanelFeatureSkill* PanelFeatureSkill::Show(AssetLoader& assetLoader, Platform::Engine::Transform* parent,
                                           int32_t skillTemplateId, FinishCallback finishCallback) {
  PanelFeatureSkill* panel = instance.Get();
  if (panel == nullptr) {
    const Platform::Engine::Handle<Platform::Engine::SceneObject> object =
        BattleMain::LoadGameObject(assetLoader, Path, parent);
    if (!object) return nullptr;
    Platform::Engine::Handle<PanelFeatureSkill> made = object->GetComponent<PanelFeatureSkill>();
    if (!made) made = object->AddComponent<PanelFeatureSkill>();
    instance = made;
    panel = made.Get();
  } else {
    panel->GetTransform().SetParent(parent);
  }
  panel->Set(skillTemplateId, std::move(finishCallback));
  return panel;
}

void PanelFeatureSkill::Recover() {
  PanelFeatureSkill* panel = instance.Get();
  if (panel == nullptr) return;
  // The routine is stopped before parking, so a parked panel is no longer stepped.
  if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StopKeyCor(CorKey);
  ParkFeaturePanel(panel->GetTransform());
}

void PanelFeatureSkill::Destroy() {
  PanelFeatureSkill* panel = instance.Get();
  if (panel == nullptr) return;
  if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StopKeyCor(CorKey);
  // The object is fetched before instance is cleared, and clearing it makes the next Show build a
  // new panel.
  Platform::Engine::SceneObject& object = panel->GetSceneObject();
  instance = nullptr;
  object.GetRuntime().Destroy(&object);
}

void PanelFeatureSkill::ChangeSpeed(float scale) {
  // A zero, negative or endless scale would make a wait that never ends;
  // the panel keeps its last pace then.
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const float seconds = IBattleView::IntervalTime / scale;
  // A tiny positive scale can still overflow the quotient to infinity, so the result is tested as
  // well. Twice the scale halves the wait, and a running loop picks the new value up at its next
  // wait.
  if (std::isfinite(seconds)) waitFrame = seconds;
}

void PanelFeatureSkill::Set(int32_t skillTemplateId, FinishCallback finishCallback) {
  // A missing or throwing SetValue also answers false, so the panel is parked rather than left on
  // screen with nothing driving it.
  if (!CallForTruth(FuncSetValue, "SetValue", &skillTemplateId, &finishCallback)) {
    Dispose();
    return;
  }
  CoroutineMgr* cor = CoroutineMgr::Instance();
  if (cor == nullptr) {
    EngineLog::Error("PanelFeatureSkill: no CoroutineMgr to run the animation on");
    Dispose();
    return;
  }
  cor->StarCor(CorKey, AnimationLoop());
}

void PanelFeatureSkill::BindLuaFunc(LuaScript* luaScript) {
  // A null script leaves the references as they are; on a new panel they are then invalid, and Set
  // disposes it.
  if (luaScript == nullptr) return;
  FuncSetValue = luaScript->GetFunc("SetValue");
  FuncDispose = luaScript->GetFunc("DisposePanel");
  FuncUpdate = luaScript->GetFunc("UpdateAnimation");
}

// Starts the steps without calling SetValue, so the script has to be set up already.
void PanelFeatureSkill::StartAnimation() {
  if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StarCor(CorKey, AnimationLoop());
}

void PanelFeatureSkill::Dispose() {
  if (FuncDispose.IsValid()) {
    // A throw is caught here so that Recover still stops the steps and parks the panel.
    try {
      Platform::Lua::Delegate<void()>::FromLua(FuncDispose, "DisposePanel")();
    } catch (...) {
      EngineLog::CurrentException("PanelFeatureSkill DisposePanel");
    }
  }
  Recover();
}

void PanelFeatureSkill::OnCreate() {
  UIBase::OnCreate();
  BindLuaFunc(GetSceneObject().GetComponent<LuaScript>().Get());
}

// With the references emptied, the next step gets false from CallForTruth and the loop ends, while
// Dispose skips the script and just parks.
void PanelFeatureSkill::ClearScriptHooks() {
  FuncSetValue = {};
  FuncDispose = {};
  FuncUpdate = {};
}

Platform::Engine::Routine PanelFeatureSkill::AnimationLoop() {
  // The panel may be destroyed during a wait, so it is looked up again through this handle before
  // its members are used. What the loop touches ahead of that test, waitFrame, is static.
  const Platform::Engine::Handle<PanelFeatureSkill> self = Platform::Engine::HandleOf(this);
  for (;;) {
    if (waitFrame.has_value())
      co_await Platform::Engine::WaitSeconds(*waitFrame);
    else
      co_await Platform::Engine::NextFrame{};
    PanelFeatureSkill* panel = self.Get();
    if (panel == nullptr) co_return;
    if (!CallForTruth(panel->FuncUpdate, "UpdateAnimation", nullptr, nullptr)) {
      panel->Dispose();
      co_return;
    }
  }
}

bool PanelFeatureSkill::CallForTruth(const Platform::Lua::LuaRef& fn, const char* name,
                                     const int32_t* skillTemplateId, const FinishCallback* callback) {
  if (!fn.IsValid()) return false;
  lua_State* L = nullptr;
  int base = 0;
  try {
    // Taken before the function is pushed and held until the result has been read and the stack
    // restored.
    const auto lock = fn.Lock();
    L = fn.Push();
    // The height before the function was pushed. From 3, the push gives 4 and base 3; two
    // arguments make 6, the call leaves 4, and lua_settop returns to 3.
    base = lua_gettop(L) - 1;
    int nargs = 0;
    if (skillTemplateId != nullptr) {
      Platform::Lua::Marshal<int32_t>::Push(L, *skillTemplateId);
      ++nargs;
    }
    if (callback != nullptr) {
      Platform::Lua::Marshal<FinishCallback>::Push(L, *callback);
      ++nargs;
    }
    Platform::Lua::ProtectedCall(L, nargs, 1, name);
    // Read before the stack is cut back, which discards the result.
    const bool truth = ResultTruth(L, -1);
    lua_settop(L, base);
    return truth;
  } catch (...) {
    // L is still null if the lock or the push threw, and there is then nothing to undo.
    if (L != nullptr && lua_gettop(L) > base) lua_settop(L, base);
    EngineLog::CurrentException(std::string("PanelFeatureSkill ") + name);
    return false;
  }
}
