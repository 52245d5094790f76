/*
 * Describes the two managers to the script layer. Each binder function fills a ClassBinder with
 * script names, argument names and the C++ code behind them, and RegisterUiModelsLuaTypes hands
 * both functions to the type registry under the class names. Both classes take the engine
 * behaviour binding as their base and offer an "Instance" property as the way to reach the live
 * object.
 */
#include "ui/models/ui_models_lua_types.h"

#include <string>
#include <vector>

#include "platform/engine/render/render_texture.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/models/effect_render_manager.h"
#include "ui/models/role_model_manager.h"

namespace {

using Platform::Engine::Transform;
using Platform::Lua::ClassBinder;

// ShowEffect and HideByUI are bound as statics, so scripts call them on the class; GetEffectParent
// and Dispose need an instance. The name lists follow the order of the C++ parameters and have to
// be changed together with them.
ClassBinder<EffectRenderManager> UiModelsEffectRenderBinder() {
  using E = EffectRenderManager;
  ClassBinder<E> b("EffectRenderManager");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return E::Instance(); })
      .Static("ShowEffect",
              [](const std::string& uiName, E::GameObject effectObj, E::Vector3 pos, int32_t sortType,
                 int32_t changeScale, const std::string& effectParentName) {
                return E::ShowEffect(uiName, effectObj, pos, sortType, changeScale, effectParentName);
              },
              {"uiName", "effectObj", "pos", "sortType", "changeScale", "effectParentName"})
      .Static("HideByUI", [](const std::string& uiName) { E::HideByUI(uiName); }, {"uiName"})
      .Method("GetEffectParent",
              [](E& e, const std::string& uiName, const std::string& parentName, Transform* cameraTrans) {
                // The result is a handle; Get unwraps it, so scripts receive the plain transform
                // pointer, or null when the handle is empty.
                return e.GetEffectParent(uiName, parentName, cameraTrans).Get();
              },
              {"uiName", "parentName", "cameraTrans"})
      .Method("Dispose", [](E& e) { e.Dispose(); });
  return b;
}

ClassBinder<RoleModelManager> UiModelsRoleModelBinder() {
  using R = RoleModelManager;
  // Instance is a plain static pointer here, not a function as in EffectRenderManager. The lambda
  // reads it at each access, so scripts see its current value, which is null until something sets
  // it. The last three properties have a getter only and return copies.
  ClassBinder<R> b("RoleModelManager");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return R::Instance; })
      .Method("ShowRole", &R::ShowRole, {"templateID", "bgSpritePath"})
      .Method("ShowRoleBg", &R::ShowRoleBg, {"bgSpritePath"})
      .Method("HideRole", &R::HideRole)
      .Method("PlayerSingleAni", &R::PlayerSingleAni, {"aniName", "isLoop"})
      .Method("PlayMoreAni", &R::PlayMoreAni, {"aniNameList", "index"})
      .Method("ShowEffect_LvUp", &R::ShowEffect_LvUp, {"effectName", "path"})
      .Method("ShowEffect_UpStar", &R::ShowEffect_UpStar, {"effectName", "path"})
      .Method("ShowEffect_Awake", &R::ShowEffect_Awake, {"isShow", "effectPath", "race"})
      .Method("ClearCatch", &R::ClearCatch)
      .Property("showTemplateId", [](const R& r) { return r.showTemplateId; })
      .Property("PlayStatus", [](const R& r) { return r.PlayStatus; })
      .Property("RoleFileName", [](const R& r) { return r.RoleFileName; });
  return b;
}

}  // namespace

// The registry gets the addresses of the binder functions, not finished binders; the key repeats
// the name given inside each binder.
void RegisterUiModelsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("EffectRenderManager", &UiModelsEffectRenderBinder);
  registry.AddBinder("RoleModelManager", &UiModelsRoleModelBinder);
}
