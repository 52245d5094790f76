/*
 * Makes the tutorial's classes known to the engine's component registry and to the script layer.
 * Each binder function builds a table of lambdas that turn script arguments into calls on the C++
 * class, and the name list after a lambda gives its parameters in order, without the object
 * itself. The two registration functions at the end are the entry points. The script type name
 * given to the component registry is the same string under which the matching binder is added, so
 * keep the two in step.
 */
#include "ui/guide/guide_registration.h"

#include <string>
#include <vector>

#include "frame/lua_script.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/skeleton/skeleton_animation.h"
#include "ui/guide/guide_all_map.h"
#include "ui/guide/guide_finger.h"
#include "ui/guide/guide_frame.h"

namespace {

using Platform::Lua::ClassBinder;
using Vector2 = Platform::Engine::Vector2;
using Vector3 = Platform::Engine::Vector3;

// Exports the tutorial host. Instance is a property whose lambda reads G::Instance at each access,
// so the value is not fixed when the binder is built. Callbacks arrive by value and are moved on
// into the call, so a lambda must not use them afterwards. Unit and building ids are int64_t,
// while locations, config ids and map types are int32_t.
ClassBinder<GuideAllMap> GuideLuaAllMapBinder() {
  using G = GuideAllMap;
  using Action = G::Action;
  ClassBinder<G> b("GuideAllMap");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("CreatePlayerGuideNode", [] { return G::CreatePlayerGuideNode(); })
      .Static("DestroyGuideAllUI", [] { G::DestroyGuideAllUI(); })
      .StaticProperty("Instance", [] { return G::Instance; })
      .StaticField("IsActive", &G::IsActive)
      .Method("ShowGuideMask", [](G& g, int32_t time, Action callback) { g.ShowGuideMask(time, std::move(callback)); },
              {"time", "callback"})
      .Method("HideGuideMask", [](G& g, int32_t closeTime) { g.HideGuideMask(closeTime); }, {"closeTime"})
      .Method("ShowAllUI", [](G& g) { g.ShowAllUI(); })
      .Method("HideAllUI", [](G& g) { g.HideAllUI(); })
      // The home map is not a script type: the action hears only that it is shown.
      .Method(
          "ShowGuideHomeMap",
          [](G& g, int32_t cameraPos, std::vector<int32_t> unlockAreas, Action action, float cameraScale) {
            // The callback of ShowGuideHomeMap receives the map, so the script's action, which
            // takes no argument, is wrapped in a lambda that drops it. The action is moved into
            // the wrapper, which then owns it and does not depend on this call's parameters
            // staying alive.
            g.ShowGuideHomeMap(cameraPos, std::move(unlockAreas),
                               [action = std::move(action)](const G::HomeMapPtr&) {
                                 // The wrapper itself is never empty, so the callee cannot tell
                                 // from it that no action was given. Calling an empty
                                 // std::function would throw std::bad_function_call.
                                 if (action) action();
                               },
                               cameraScale);
          },
          {"cameraPos", "unlockAreas", "action", "cameraScale"})
      .Method("LoadUpdate", [](G& g) { g.LoadUpdate(); })
      .Property("IsFinished", [](const G& g) { return g.IsFinished(); })
      .Property("Progress", [](const G& g) { return g.Progress(); })
      .Property("LoadDesc", [](const G& g) { return g.LoadDesc(); })
      .Property("BGPath", [](const G& g) { return g.BGPath(); })
      .Property("IsLocalRes", [](const G& g) { return g.IsLocalRes(); })
      .Property("CurrentMapType",
                [](const G& g) -> std::optional<int32_t> {
                  // Having no current map is reported as an empty optional; the value is
                  // dereferenced just when it is present, and then passed on as its enum number.
                  if (!g.CurrentMapType()) return std::nullopt;
                  return static_cast<int32_t>(*g.CurrentMapType());
                })
      .Property("LuaScript", [](const G& g) { return Platform::Engine::HandleOf(g.GetLuaScript()); })
      .Field("waitCount", &G::waitCount)
      .Method("RegistLocalGetProductTimeListener",
              [](G& g, G::LocalGetProductTimeHandler handler) { g.RegistLocalGetProductTimeListener(std::move(handler)); },
              {"handler"})
      .Method("OnHomeMapLocalGetProductTime", [](G& g) { return g.OnHomeMapLocalGetProductTime(); })
      .Method("HomeMapLocalRemoveBuilding", [](G& g, int64_t id) { g.HomeMapLocalRemoveBuilding(id); }, {"buildingId"})
      .Method(
          "HomeMapLocalAppendViewWorkerUnit",
          [](G& g, int64_t id, int32_t cid, int32_t location, Action callback) {
            g.HomeMapLocalAppendViewWorkerUnit(id, cid, location, std::move(callback));
          },
          {"workerUnitId", "unitCid", "mapLocation", "callback"})
      .Method("GetGuideHomeUnitObj", [](G& g, int64_t id) { return g.GetGuideHomeUnitObj(id); }, {"workerUnitId"})
      .Method("HomeMapLocalRemoveViewWorkerUnit", [](G& g, int64_t id) { g.HomeMapLocalRemoveViewWorkerUnit(id); },
              {"workerUnitId"})
      .Method(
          "HomeMapLocalWorkerUnitMoveTo",
          [](G& g, int64_t id, int32_t to, int32_t speed, Action complete) {
            g.HomeMapLocalWorkerUnitMoveTo(id, to, speed, std::move(complete));
          },
          {"workerUnitId", "toMapLocation", "moveSpeed", "completeCallback"})
      .Method("LocalWorkerSetMapLocation", [](G& g, int64_t id, int32_t location) { g.LocalWorkerSetMapLocation(id, location); },
              {"workerUnitId", "mapLocation"})
      .Method(
          "LocalWorkerPlayAct",
          [](G& g, int64_t id, const std::string& act, bool loop, Action finish) {
            g.LocalWorkerPlayAct(id, act, loop, std::move(finish));
          },
          {"workerUid", "actName", "isLoop", "finishFunc"})
      .Method("AllGuideFinished", [](G& g) { g.AllGuideFinished(); })
      .Method("Dispose", [](G& g) { g.Dispose(); })
      .Method("HideMap", [](G& g, int32_t type) { g.HideMap(static_cast<MapTypeEnum>(type)); }, {"type"})
      .Method("HideCurrentGuideMap", [](G& g) { g.HideCurrentGuideMap(); });
  return b;
}

// Exports the guide finger on top of the UIBase binder. Bind targets are passed as handles, while
// CreateGuideFinger takes the parent as a plain Transform pointer.
ClassBinder<GuideFinger> GuideLuaFingerBinder() {
  using F = GuideFinger;
  using T = F::TransformHandle;
  ClassBinder<F> b("GuideFinger");
  b.Base(UIBaseClassBinder())
      .Static(
          "CreateGuideFinger",
          [](Platform::Engine::Transform* parent, int32_t layer, const std::string& sortingName, int32_t order) {
            return F::CreateGuideFinger(parent, layer, sortingName, order);
          },
          {"parent", "layer", "sortingName", "sortingOrder"})
      .Static("DestroyGuideFinger", [] { F::DestroyGuideFinger(); })
      .StaticProperty("instance", [] { return F::instance; })
      .Method("BindTarget", [](F& f, int32_t type, T target, float px, float py) { f.BindTarget(type, target, px, py); },
              {"bindType", "targetTransform", "paddingX", "paddingY"})
      .Method(
          "Bind2Target",
          [](F& f, int32_t type, T from, T to, float fx, float fy, float tx, float ty) {
            // Four floats in a row mean that a swapped pair would still compile: the order is from
            // x, from y, to x, to y, both here and in the name list.
            f.Bind2Target(type, from, to, fx, fy, tx, ty);
          },
          {"bindType", "fromTrans", "toTrans", "fromPaddingX", "fromPaddingY", "toPaddingX", "toPaddingY"})
      .Method("BindMapPos", [](F& f, Vector3 pos, float px, float py) { f.BindMapPos(pos, px, py); },
              {"bindPos", "paddingX", "paddingY"})
      .Method("RenderEnable", [](F& f, bool enable) { f.RenderEnable(enable); }, {"enable"})
      .Property("Enable", [](const F& f) { return f.Enable(); })
      .Method("SetSortingOrder", [](F& f, int32_t order) { f.SetSortingOrder(order); }, {"order"})
      .Method("SetLayer", [](F& f, int32_t layer) { f.SetLayer(layer); }, {"layer"})
      .Method("SetScale", [](F& f, float scale) { f.SetScale(scale); }, {"scale"})
      .Method("Hide", [](F& f) { f.Hide(); })
      .Method("Close", [](F& f) { f.Close(); })
      .Method("OnRemoved", [](F& f) { f.OnRemoved(); })
      .Property("LuaScript", [](const F& f) { return Platform::Engine::HandleOf(f.GetLuaScript()); })
      .Field("OnBindTarget", &F::OnBindTarget)
      .Field("OnBind2Target", &F::OnBind2Target)
      .Field("OnBindMapPos", &F::OnBindMapPos)
      .Field("OnClose", &F::OnClose)
      .Field("OnUpdateSelf", &F::OnUpdateSelf);
  return b;
}

// Exports the highlight frame. Of the two BindTrans overloads, scripts get the one with eight
// floats, which places the frame at z 0. WeakGuidance takes the size before the pivot, the reverse
// of BindTrans, so the arguments of one cannot be copied to the other.
ClassBinder<GuideFrame> GuideLuaFrameBinder() {
  using R = GuideFrame;
  ClassBinder<R> b("GuideFrame");
  // None of the frame's own fields is bound here: toSize and the tween handles change through the
  // methods below, which keep them consistent with each other.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("SetSprite", [](R& r, const std::string& sprite) { r.SetSprite(sprite); }, {"sprite"})
      .Method(
          "BindTrans",
          [](R& r, float pivotX, float pivotY, float sizeX, float sizeY, float posX, float posY, float offX,
             float offY) { r.BindTrans(pivotX, pivotY, sizeX, sizeY, posX, posY, offX, offY); },
          {"pivotX", "pivotY", "sizeX", "sizeY", "posX", "posY", "sizeXOffset", "sizeYOffset"})
      .Method(
          "WeakGuidance",
          [](R& r, Vector2 size, Vector2 pivot, Vector3 position, float time, R::Callback finish, int32_t w,
             int32_t h) { r.WeakGuidance(size, pivot, position, time, std::move(finish), w, h); },
          {"sizeDelta", "pivot", "position", "time", "finishCallback", "frameSizeW", "frameSizeH"})
      .Method("OnHide", [](R& r) { r.OnHide(); });
  return b;
}

}  // namespace

// Registers the skeleton components and then the three guide classes, each with its base type, its
// component name and its script type name.
void RegisterUiGuideComponents(Platform::Engine::ComponentRegistry& registry) {
  // GuideAllMap stands for the whole group: once it is registered, a repeated call does nothing.
  // Registering it alone somewhere else would therefore leave out the finger and the frame.
  if (registry.Of<GuideAllMap>() != nullptr) return;
  Platform::Skeleton::RegisterSkeletonComponents(registry);  // the finger's animation
  registry.Register<GuideAllMap, Platform::Engine::Behaviour>("GuideAllMap", "Game.Guide.GuideAllMap");
  // The base given here matches UIBaseClassBinder in the finger's binder; the other two classes
  // use Behaviour here and EngineBehaviourBinder there.
  registry.Register<GuideFinger, UIBase>("GuideFinger", "Game.UI.GuideFinger");
  // The frame's script name has no namespace part, so both names are the same string.
  registry.Register<GuideFrame, Platform::Engine::Behaviour>("GuideFrame", "GuideFrame");
}

// Hands the registry the binder functions themselves, not finished binders, so a table is built
// when its function is called. Unlike RegisterUiGuideComponents it has no test for an earlier
// call: each call adds three binders and five hooks.
void RegisterUiGuideLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.Guide.GuideAllMap", &GuideLuaAllMapBinder);
  registry.AddBinder("Game.UI.GuideFinger", &GuideLuaFingerBinder);
  registry.AddBinder("GuideFrame", &GuideLuaFrameBinder);
  // The five handler types follow the order of the five handler fields bound in
  // GuideLuaFingerBinder. Each hook name is the class's script name, two colons and the handler
  // type.
  registry.AddHook<GuideFinger::BindTargetHandler>("Game.UI.GuideFinger::BindTargetHandler");
  registry.AddHook<GuideFinger::Bind2TargetHandler>("Game.UI.GuideFinger::Bind2TargetHandler");
  registry.AddHook<GuideFinger::BindMapPosHandler>("Game.UI.GuideFinger::BindMapPosHandler");
  registry.AddHook<GuideFinger::CloseHandler>("Game.UI.GuideFinger::CloseHandler");
  registry.AddHook<GuideFinger::UpdateHandler>("Game.UI.GuideFinger::UpdateHandler");
}
