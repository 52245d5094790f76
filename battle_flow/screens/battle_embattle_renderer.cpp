/*
 * Forwards Show and Hide from native callers to two Lua functions of the script on the same
 * object. Awake publishes the instance and tries a first lookup; every Show or Hide repeats the
 * lookup for what is still unbound and then calls through CallScript. The port takes plain
 * components and casts them back to the renderer.
 */
#include "battle_flow/screens/battle_embattle_renderer.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"

void BattleEmbattleRenderer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleEmbattleRenderer, Platform::Engine::Behaviour>("BattleEmbattleRenderer",
                                                                        "Game.Battle.BattleEmbattleRenderer");
}

BattleEmbattleRenderer* BattleEmbattleRenderer::Instance() { return instance.Get(); }

void BattleEmbattleRenderer::Awake() {
  instance = Platform::Engine::HandleOf(this);
  BindScript();
}

void BattleEmbattleRenderer::OnDestroy() {
  // A later renderer's Awake may have taken over the handle, so only its current holder clears it.
  if (instance.Get() == this) instance = {};
  luaShowFunc = {};
  luaHideFunc = {};
}

void BattleEmbattleRenderer::BindScript() {
  if (!luaScript) luaScript = GetSceneObject().GetComponent<::LuaScript>();
  if (!luaScript) return;
  // A script that fails to load has no functions; the renderer then stays
  // silent rather than failing its object's creation.
  try {
    // Only an empty reference is looked up, so a function once found is kept and a missing one is
    // tried again at the next Show or Hide.
    if (luaShowFunc.IsEmpty()) luaShowFunc = luaScript->GetFunc("Show");
    if (luaHideFunc.IsEmpty()) luaHideFunc = luaScript->GetFunc("Hide");
  } catch (...) {
    Platform::Engine::EngineLog::CurrentException("BattleEmbattleRenderer.BindScript");
  }
}

void BattleEmbattleRenderer::Show() {
  BindScript();
  CallScript(luaShowFunc, "Show");
}

void BattleEmbattleRenderer::Hide() {
  BindScript();
  CallScript(luaHideFunc, "Hide");
}

// Exceptions from the script end here and are logged under the function's name, so they do not
// reach the caller.
void BattleEmbattleRenderer::CallScript(const Platform::Lua::LuaRef& fn, const char* name) {
  if (!luaScript || !fn.IsValid()) return;
  try {
    fn.Call(name);
  } catch (...) {
    Platform::Engine::EngineLog::CurrentException(name);
  }
}

Platform::Engine::Handle<Platform::Engine::Component> BattleEmbattleRendererPort::AddRenderer(
    Platform::Engine::SceneObject& renderer) {
  // Reusing the component keeps repeated calls from stacking renderers on one object.
  if (auto existing = renderer.GetComponent<BattleEmbattleRenderer>()) return existing;
  return renderer.AddComponent<BattleEmbattleRenderer>();
}

void BattleEmbattleRendererPort::Show(Platform::Engine::Component* renderer) {
  // A null pointer or a component of another type fails the cast, and the call does nothing.
  if (auto* r = dynamic_cast<BattleEmbattleRenderer*>(renderer)) r->Show();
}

void BattleEmbattleRendererPort::Hide(Platform::Engine::Component* renderer) {
  if (auto* r = dynamic_cast<BattleEmbattleRenderer*>(renderer)) r->Hide();
}
