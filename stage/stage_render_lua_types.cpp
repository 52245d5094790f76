/*
 * Describes four stage renderer classes to the Lua layer, one binder function for each. Every
 * function chains the constants, fields, properties and methods that scripts may use onto a
 * ClassBinder and returns it by value; RegisterStageRenderLuaTypes hands the functions to the
 * registry under their full type names. Where a C++ signature doesn't suit a script call, a small
 * lambda adapts it: it tests for null before dereferencing, passes a raw pointer out of a shared
 * one, or builds a set from a sequence. The quoted names are what scripts call, so changing one
 * breaks the scripts that use it.
 */
#include "stage/stage_render_lua_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_object_light.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/map_obj_mesh_renderer.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/stage_sort_object.h"

namespace {

using Platform::Lua::ClassBinder;

// Unlike the other three binders this one declares a constructor and no engine behaviour base, so
// a script can make a light directly as well as through the static Get.
ClassBinder<MapObjectLight> MapObjectLightBinder() {
  using L = MapObjectLight;
  ClassBinder<L> b("MapObjectLight");
  // IsUsedNormal and IsUsedCloud are functions in C++ but are bound as properties, with a getter
  // and no setter. Copy goes through a lambda because the member takes a reference: a null
  // argument leaves the light as it was instead of being dereferenced. The brace lists name the
  // parameters in call order and must be kept in step with the signatures.
  b.Constructor<>()
      .Constant("Used_Normal", L::Used_Normal)
      .Constant("Used_Cloud", L::Used_Cloud)
      .Constant("Used_All", L::Used_All)
      .Static("Get", &L::Get)
      .Static("Put", &L::Put, {"light"})
      .Field("LightID", &L::LightID)
      .Field("Used", &L::Used)
      .Field("mapPos", &L::mapPos)
      .Property("IsUsedNormal", [](const L& l) { return l.IsUsedNormal(); })
      .Property("IsUsedCloud", [](const L& l) { return l.IsUsedCloud(); })
      .Method("Set", &L::Set, {"lightID", "used", "wx", "wy", "wr", "lightType"})
      .Method("Copy", [](L& l, const std::shared_ptr<L>& other) { if (other != nullptr) l.Copy(*other); },
              {"other"})
      .Method("Reset", &L::Reset);
  return b;
}

// Light and List are the shared pointers in which the lambdas below receive a light or a list of
// lights from a script.
ClassBinder<StageMapObjRenderer> StageMapObjRendererBinder() {
  using R = StageMapObjRenderer;
  using Light = std::shared_ptr<MapObjectLight>;
  using List = std::shared_ptr<MapObjectLightList>;
  ClassBinder<R> b("StageMapObjRenderer");
  // The two groups of light methods treat null differently. SetStaticLights, SetDynamicLights and
  // SetCloudLights pass lights.get() on, so a null list reaches the renderer as a null pointer and
  // is its to handle. The ForceUpdate methods need a reference, so their lambdas drop the call
  // when the light is null. The counts and the Sync properties have getters only, while the four
  // materials are bound as fields. SetDynamicLighsToMat is spelled as the member is, and scripts
  // have to use that spelling.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("Tag_DynamicLightsArray", std::string(R::Tag_DynamicLightsArray))
      .Constant("Tag_StaticLightsArray", std::string(R::Tag_StaticLightsArray))
      .Constant("Tag_CloudLightsArray", std::string(R::Tag_CloudLightsArray))
      .Constant("Tag_StaticLightCount", std::string(R::Tag_StaticLightCount))
      .Constant("Tag_DynamicLightCount", std::string(R::Tag_DynamicLightCount))
      .Constant("Tag_ColorLampType_1", std::string(R::Tag_ColorLampType_1))
      .Constant("Tag_ColorLampType_2", std::string(R::Tag_ColorLampType_2))
      .Constant("Tag_ColorLampType_3", std::string(R::Tag_ColorLampType_3))
      .Constant("ColorLampType_1", R::ColorLampType_1)
      .Constant("ColorLampType_2", R::ColorLampType_2)
      .Constant("ColorLampType_3", R::ColorLampType_3)
      .Constant("TexSizeStatic", R::TexSizeStatic)
      .Constant("TexSizeDynamic", R::TexSizeDynamic)
      .Constant("TexSize_Cloud", R::TexSize_Cloud)
      .Constant("TexSizeStaticTotal", R::TexSizeStaticTotal)
      .Constant("TexSizeDynamicTotal", R::TexSizeDynamicTotal)
      .Constant("TexSizeTotal_Cloud", R::TexSizeTotal_Cloud)
      .Property("CloudLightCount", [](const R& r) { return r.CloudLightCount(); })
      .Property("StaticLightCount", [](const R& r) { return r.StaticLightCount(); })
      .Property("DynamicLightCount", [](const R& r) { return r.DynamicLightCount(); })
      .Property("SyncStaticLights", [](const R& r) { return r.SyncStaticLights(); })
      .Property("SyncDynamicLights", [](const R& r) { return r.SyncDynamicLights(); })
      .Property("SyncCloudLights", [](const R& r) { return r.SyncCloudLights(); })
      .Field("MapBaseRendererMat", &R::MapBaseRendererMat)
      .Field("FogMat", &R::FogMat)
      .Field("CloudMat", &R::CloudMat)
      .Field("OutsideMat", &R::OutsideMat)
      .Property("FogTransform", [](const R& r) { return r.FogTransform(); })
      .Method("LoadMat", &R::LoadMat)
      .Method("CreateOutside", &R::CreateOutside)
      .Method("CreateOutsideMesh", &R::CreateOutsideMesh)
      .Method("SetColorLampType", &R::SetColorLampType)
      .Method("SyncViewLights", &R::SyncViewLights)
      .Method("SetStaticLights", [](R& r, const List& lights) { r.SetStaticLights(lights.get()); }, {"list"})
      .Method("SetDynamicLights", [](R& r, const List& lights) { r.SetDynamicLights(lights.get()); }, {"list"})
      .Method("SetCloudLights", [](R& r, const List& lights) { r.SetCloudLights(lights.get()); }, {"list"})
      .Method("ForceUpdateStaticLight", [](R& r, const Light& l) { if (l) r.ForceUpdateStaticLight(*l); },
              {"light"})
      .Method("ForceUpdateDynamicLight", [](R& r, const Light& l) { if (l) r.ForceUpdateDynamicLight(*l); },
              {"light"})
      .Method("ForceUpdateCloudLight", [](R& r, const Light& l) { if (l) r.ForceUpdateCloudLight(*l); },
              {"light"})
      .Method("SetCloudLightCountToMat", &R::SetCloudLightCountToMat)
      .Method("SetCloudLightsToMat", &R::SetCloudLightsToMat)
      .Method("SetStaticLightCountToMat", &R::SetStaticLightCountToMat)
      .Method("SetStaticLightsToMat", &R::SetStaticLightsToMat)
      .Method("SetDynamicLightCountToMat", &R::SetDynamicLightCountToMat)
      .Method("SetDynamicLighsToMat", &R::SetDynamicLighsToMat)
      .Method("SyncLightsToUnitAnimation",
              [](const R& r, const std::shared_ptr<UnitAnimation>& animation) {
                // The shared_ptr parameter keeps the animation alive for the length of the call; a
                // null one is passed on as a null pointer.
                r.SyncLightsToUnitAnimation(animation.get());
              },
              {"animation"});
  return b;
}

// Set and Show have no binding here, so scripts affect visibility through Enable,
// CameraZoomChanged and ResetObj.
ClassBinder<StageSortObject> StageSortObjectBinder() {
  using S = StageSortObject;
  ClassBinder<S> b("StageSortObject");
  // A changed showLayer has no effect by itself; the sprite follows it at the next
  // CameraZoomChanged, which compares the zoom layer with it.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("Create", [](Platform::Engine::Transform* parent) { return S::Create(parent); }, {"parent"})
      .Field("SpRenderer", &S::SpRenderer)
      .Field("BasicData", &S::BasicData)
      .Field("showLayer", &S::showLayer)
      .Method("SetMaterial", &S::SetMaterial, {"material"})
      .Method("CameraZoomChanged", &S::CameraZoomChanged, {"cameraZoomLayer"})
      .Method("Enable", &S::Enable)
      .Method("ResetObj", &S::ResetObj)
      .Method("DoFade", &S::DoFade, {"endValue", "time"})
      .Method("ResetFade", &S::ResetFade)
      .Method("StopFade", &S::StopFade);
  return b;
}

// Binds the red channel's point methods one by one because they also take an animation time and a
// callback. Green, blue and alpha share a plain points-and-value shape and are added by the
// channel helper after the chain.
ClassBinder<MapObjMeshRenderer> MapObjMeshRendererBinder() {
  using M = MapObjMeshRenderer;
  using Points = std::vector<int32_t>;
  ClassBinder<M> b("MapObjMeshRenderer");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("AddMapMeshRenderer",
              [](Platform::Engine::SceneObject* gameObject) {
                // The member takes a reference, so a null object is answered with an empty handle
                // instead of being dereferenced.
                return gameObject != nullptr ? M::AddMapMeshRenderer(*gameObject)
                                             : Platform::Engine::Handle<M>();
              },
              {"gameObject"})
      .Property("MeshRenderer", [](M& m) { return m.MeshRenderer(); })
      .Property("MeshFilter", [](M& m) { return m.MeshFilter(); })
      .Property("Texture", [](const M& m) { return m.Texture(); })
      .Property("RenderColors", [](const M& m) { return m.RenderColors(); })
      .Field("Material", &M::Material)
      .Method("SetSorting", &M::SetSorting, {"layerName", "order"})
      .Method("SetMetrial", &M::SetMetrial, {"material"})
      .Method("SetMeshCount", &M::SetMeshCount, {"vexCount", "triangleCount"})
      .Method("AppendVexPoint", &M::AppendVexPoint, {"x", "y", "z"})
      .Method("AppendTriangleOrder", &M::AppendTriangleOrder, {"order"})
      .Method("Apply", &M::Apply)
      .Method("CreateTexture", &M::CreateTexture, {"cols", "rows"})
      .Method("SetTextureIndexColor", &M::SetTextureIndexColor, {"index", "r", "g", "b", "a"})
      .Method("SetTextureIndexR", &M::SetTextureIndexR, {"index", "value"})
      .Method("SetTextureIndexG", &M::SetTextureIndexG, {"index", "value"})
      .Method("SetTextureIndexB", &M::SetTextureIndexB, {"index", "value"})
      .Method("SetTextureIndexA", &M::SetTextureIndexA, {"index", "value"})
      .Method("SetTexturePixels", &M::SetTexturePixels)
      .Method("SetTexturePointsRByList", &M::SetTexturePointsRByList, {"points", "r", "animTime", "callback"})
      .Method("SetTexturePointsRByArray", &M::SetTexturePointsRByArray, {"points", "r", "animTime", "callback"})
      // Scripts hand a set over as a sequence of its members.
      .Method("SetTexturePointsRByHash",
              [](M& m, const Points& points, float r, float animTime, M::Action callback) {
                // Building the set drops duplicates and the order of the sequence: 7, 7, 9 becomes
                // a set of 7 and 9. The callback arrived by value and is moved on to spare a copy.
                m.SetTexturePointsRByHash(std::unordered_set<int32_t>(points.begin(), points.end()), r, animTime,
                                          std::move(callback));
              },
              {"points", "r", "animTime", "callback"});
  // Adds the ByList, ByArray and ByHash methods of one channel. It holds b by reference, so it may
  // only be called while b is alive in this function. The three method arguments are auto since
  // their member pointer types can differ.
  const auto channel = [&b](const char* name, auto byList, auto byArray, auto byHash) {
    // A std::string is needed because two character pointers can't be joined with +; "G" leads to
    // names such as SetTexturePointsGByList.
    const std::string n(name);
    // byHash is captured by copy, as the lambda stored in the binder is still used after this
    // helper has returned. As with red, the sequence is turned into a set first, so repeated
    // points count once.
    b.Method("SetTexturePoints" + n + "ByList", byList, {"points", "value"})
        .Method("SetTexturePoints" + n + "ByArray", byArray, {"points", "value"})
        .Method("SetTexturePoints" + n + "ByHash",
                [byHash](M& m, const Points& points, float value) {
                  (m.*byHash)(std::unordered_set<int32_t>(points.begin(), points.end()), value);
                },
                {"points", "value"});
  };
  // Three channels with three methods each add nine names. The letter must match the members
  // passed beside it, because nothing checks that the name and the method belong to the same
  // channel.
  channel("G", &M::SetTexturePointsGByList, &M::SetTexturePointsGByArray, &M::SetTexturePointsGByHash);
  channel("B", &M::SetTexturePointsBByList, &M::SetTexturePointsBByArray, &M::SetTexturePointsBByHash);
  channel("A", &M::SetTexturePointsAByList, &M::SetTexturePointsAByArray, &M::SetTexturePointsAByHash);
  return b;
}

}  // namespace

// Passes the address of each binder function rather than a finished binder, leaving the building
// to the registry. The functions have internal linkage, so this is the way they are reached from
// outside; a new type needs both a binder above and a line here.
void RegisterStageRenderLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.MapObjectLight", &MapObjectLightBinder);
  registry.AddBinder("Game.GameMap.StageMapObjRenderer", &StageMapObjRendererBinder);
  // The same full name is used by StageSortObject::RegisterType for the component registry, so the
  // two must be changed together.
  registry.AddBinder("Game.GameMap.StageSortObject", &StageSortObjectBinder);
  registry.AddBinder("Game.GameMap.MapObjMeshRenderer", &MapObjMeshRendererBinder);
}
