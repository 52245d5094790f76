/*
 * Describes four types to the script layer, one builder function per type, and hands those
 * functions to the type registry under the names scripts use. Each builder fills a local binder
 * with what its type offers and returns it by value. Enum values cross as int32 numbers and are
 * cast back on the way in. The renderer's methods take the records bound here, so a script builds
 * or fetches a record first and then passes it to a call.
 */
#include "anim/skeleton/skelan_renderer_lua_types.h"

#include <cstdint>
#include <string>
#include <vector>

#include "anim/skeleton/skelan_renderer.h"
#include "platform/engine/render/graphic.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Lua::ClassBinder;

// Scripts read the layers as numbers.
struct SkelanRendererLuaLayerTable {};

// The bound type is an empty tag struct, because the enum has only constants to offer: LayerUnit
// reads as 0 and LayerBG as 1.
ClassBinder<SkelanRendererLuaLayerTable> SkelanRendererLuaLayerBinder() {
  ClassBinder<SkelanRendererLuaLayerTable> b("SkelanRendererEffectLayerEnum");
  b.Constant("LayerUnit", static_cast<int32_t>(SkelanRendererEffectLayerEnum::LayerUnit))
      .Constant("LayerBG", static_cast<int32_t>(SkelanRendererEffectLayerEnum::LayerBG));
  return b;
}

// The constructor takes nine values but the record has twelve fields, since bgPos, standPos and
// standScale are derived from unitPos and bgScale. They are bound as fields of their own, so a
// script that changes unitPos later must also set bgPos and standPos if they are to follow.
ClassBinder<SkelanRendererParam> SkelanRendererLuaParamBinder() {
  using P = SkelanRendererParam;
  ClassBinder<P> b("SkelanRendererParam");
  // Seven arguments in a row are Vector3, so the compiler can't catch a swap: the type list and
  // the name list must both keep the constructor's order, in which unitScale and bgScale come
  // before unitPos.
  b.Constructor<float, Vector2, Vector3, Vector3, Vector3, Vector3, Vector3, Vector3, Vector3>(
       {"orthographicSize", "cameraPos", "unitScale", "bgScale", "unitPos", "bedPos", "bedScale",
        "tagPos", "tagScale"})
      .StaticProperty("Normal", [] { return P::Normal; })
      .Field("orthographicSize", &P::orthographicSize)
      .Field("cameraPos", &P::cameraPos)
      .Field("bgPos", &P::bgPos)
      .Field("bgScale", &P::bgScale)
      .Field("standPos", &P::standPos)
      .Field("standScale", &P::standScale)
      .Field("unitPos", &P::unitPos)
      .Field("unitScale", &P::unitScale)
      .Field("bedPos", &P::bedPos)
      .Field("bedScale", &P::bedScale)
      .Field("tagPos", &P::tagPos)
      .Field("tagScale", &P::tagScale);
  return b;
}

// Scripts build this record through a static New, since the C++ constructor wants enum types while
// scripts hold numbers. The layer and type properties convert in both directions for the same
// reason.
ClassBinder<SkelanRendererEffectParam> SkelanRendererLuaEffectParamBinder() {
  using P = SkelanRendererEffectParam;
  ClassBinder<P> b("SkelanRendererEffectParam");
  b.Static("New",
           [](int32_t layer, int32_t type, Vector3 postion, Vector3 scale, int32_t sortingOrder,
              bool loop) {
             // The numbers are cast as they come: a layer of 1 becomes LayerBG.
             return P(static_cast<SkelanRendererEffectLayerEnum>(layer),
                      static_cast<AnimationTypeEnum>(type), postion, scale, sortingOrder, loop);
           },
           {"layer", "type", "postion", "scale", "sortingOrder", "loop"})
      .StaticProperty("Normal", [] { return P::Normal; })
      .Property(
          "layer", [](const P& p) { return static_cast<int32_t>(p.layer); },
          [](P& p, int32_t layer) { p.layer = static_cast<SkelanRendererEffectLayerEnum>(layer); })
      .Property(
          "type", [](const P& p) { return static_cast<int32_t>(p.type); },
          [](P& p, int32_t type) { p.type = static_cast<AnimationTypeEnum>(type); })
      .Field("postion", &P::postion)
      .Field("scale", &P::scale)
      .Field("sortingOrder", &P::sortingOrder)
      .Field("loop", &P::loop);
  return b;
}

// Instance, IsOpen, IsDestroy and viewUnitTemplateId get no setter here, while RendererX and
// RendererY do, so scripts can shift where PlayEffect places effects. Both effect calls are
// wrapped in lambdas that drop the returned handle; a script therefore stops an effect by its file
// name through StopPlayEffect.
ClassBinder<SkelanRenderer> SkelanRendererLuaBinder() {
  using R = SkelanRenderer;
  ClassBinder<R> b("SkelanRenderer");
  b.Base(Platform::Lua::EngineBehaviourBinder());
  // The getters read the statics when called, so a script sees the renderer that is current at
  // that moment.
  b.StaticProperty("Instance", [] { return R::Instance; })
      .StaticProperty(
          "RendererX", [] { return R::RendererX; }, [](float x) { R::RendererX = x; })
      .StaticProperty(
          "RendererY", [] { return R::RendererY; }, [](float y) { R::RendererY = y; })
      .Constant("CacheSkelanCount", R::CacheSkelanCount)
      .Constant("CacheEffectCount", R::CacheEffectCount)
      .Property("IsOpen", [](const R& r) { return r.IsOpen; })
      .Property("IsDestroy", [](const R& r) { return r.IsDestroy; })
      .Property("viewUnitTemplateId", [](const R& r) { return r.viewUnitTemplateId; })
      .Method("BindRawImage",
              [](R& r, Platform::Engine::RawImage* image) {
                // The script side supplies a plain pointer; HandleOf makes it the handle that
                // BindRawImage takes.
                r.BindRawImage(Platform::Engine::HandleOf(image));
              },
              {"image"})
      .Method("OpenRenderer", [](R& r, const SkelanRendererParam& param) { r.OpenRenderer(param); },
              {"param"})
      .Method("CloseRenderer", [](R& r, bool clearRes) { r.CloseRenderer(clearRes); }, {"clearRes"})
      .Method("ShowUnitSkelan", &R::ShowUnitSkelan,
              {"templateID", "bgPath", "offsetX", "offsetY", "badPath"})
      .Method("LoadBG", &R::LoadBG, {"path"})
      .Method("LoadBad", &R::LoadBad, {"path"})
      .Method("ShowStand", &R::ShowStand, {"path"})
      .Method("LoadTagBg", &R::LoadTagBg, {"path", "order"})
      .Method("ShowTagBg", &R::ShowTagBg, {"path", "order"})
      .Method("ShowMaskBg", &R::ShowMaskBg, {"path", "color", "order"})
      .Method("PlaySingleAct", &R::PlaySingleAct, {"name", "loop"})
      .Method(
          "PlayMoreAct",
          [](R& r, std::vector<std::string> names, int32_t index) { r.PlayMoreAct(names, index); },
          {"names", "index"})
      .Method("PlayEffect",
              [](R& r, const std::string& file, const std::string& path,
                 const SkelanRendererEffectParam& param, int32_t layerNum,
                 int32_t orderNum) { r.PlayEffect(file, path, param, layerNum, orderNum); },
              {"effectFile", "path", "param", "layerNum", "orderNum"})
      .Method(
          "PlayEffect_Paticles",
          [](R& r, const std::string& file, const std::string& path,
             const SkelanRendererEffectParam& param) { r.PlayEffect_Paticles(file, path, param); },
          {"effectFile", "path", "param"})
      .Method("StopPlayEffect", &R::StopPlayEffect, {"effectFile"})
      .Method("StopAllPlayEffect", &R::StopAllPlayEffect)
      .Method("Clear", &R::Clear);
  return b;
}

}  // namespace

// The builders are passed as function pointers and not called here. Each key repeats the name
// given to the ClassBinder inside its builder, so a rename has to change both.
void RegisterSkelanRendererLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("SkelanRendererEffectLayerEnum", &SkelanRendererLuaLayerBinder);
  registry.AddBinder("SkelanRendererParam", &SkelanRendererLuaParamBinder);
  registry.AddBinder("SkelanRendererEffectParam", &SkelanRendererLuaEffectParamBinder);
  registry.AddBinder("SkelanRenderer", &SkelanRendererLuaBinder);
}
