/*
 * Describes scene, UI and vector helpers to the Lua binding layer as names, callables and
 * parameter names. RegisterSceneHelperLuaTypes is the way in: it gives the registry one factory
 * function per class and a set of lambdas that add methods to engine types. The transform, graphic
 * and selectable helpers are templates that run in two modes, once to put statics on
 * TransformHelper with the object as first argument and once to put the same calls on the object's
 * own type. Nearly all entries just forward to C++ functions, so what matters here is the overload
 * chosen, the argument types and the form of the result.
 */
#include "game_utils/scene_helpers_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_utils/client_graphics_raycaster.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/scale_button.h"
#include "game_utils/transform_helper.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "platform/engine/camera.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_ui_raycast_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Quaternion;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Lua::ClassBinder;
using TH = TransformHelper;
using SceneHelperTween = std::shared_ptr<Platform::Engine::Tween>;

// The extension members, as methods of `binder`'s type (a transform or a
// UI rectangle) and, with the object first, as statics of TransformHelper.
template <class B>
void SceneHelperTransformExtensions(B& binder, bool asStatics) {
  // Lets one list of entries serve both modes. The names passed in leave out the object itself:
  // for SetPosition, {"x", "y", "z"} is used as it is for a method and becomes {"parent", "x",
  // "y", "z"} for a static, matching the lambda's leading Transform&. An entry that listed the
  // object too would have one name too many. `params` is taken by value, so the insertion changes
  // a private copy, and `f` is generic because each lambda has a type of its own.
  const auto add = [&](const std::string& name, auto f, std::vector<std::string> params) {
    if (asStatics) {
      params.insert(params.begin(), "parent");
      binder.Static(name, f, std::move(params));
    } else {
      binder.Extension(name, f, std::move(params));
    }
  };
  add("SetPosition", [](Transform& t, float x, float y, float z) { TH::SetPosition(t, x, y, z); },
      {"x", "y", "z"});
  add("SetLocalPosition", [](Transform& t, float x, float y, float z) { TH::SetLocalPosition(t, x, y, z); },
      {"x", "y", "z"});
  add("SetScale", [](Transform& t, float x, float y, float z) { TH::SetScale(t, x, y, z); }, {"x", "y", "z"});
  add("SetRotation", [](Transform& t, float x, float y, float z) { TH::SetRotation(t, x, y, z); },
      {"x", "y", "z"});
  // Shares its name with the three-number form above; the two differ in argument count. Spelling
  // out the parameter types in a lambda is what selects the C++ overload, since the bare address
  // of an overloaded function is ambiguous when passed to a template. The two SetLocalRotation
  // entries work the same way.
  add("SetRotation", [](Transform& t, float x, float y, float z, float w) { TH::SetRotation(t, x, y, z, w); },
      {"x", "y", "z", "w"});
  add("SetLocalRotation", [](Transform& t, float x, float y, float z) { TH::SetLocalRotation(t, x, y, z); },
      {"x", "y", "z"});
  add("SetLocalRotation",
      [](Transform& t, float x, float y, float z, float w) { TH::SetLocalRotation(t, x, y, z, w); },
      {"x", "y", "z", "w"});
  add("SetDirection", [](Transform& t, float direction) { TH::SetDirection(t, direction); }, {"direction"});
  // The helper returns a reference, which is turned into a handle here, so the script receives an
  // engine handle and not a copy of the transform. The longer Reset and SetParentAndReset do the
  // same.
  add("Reset", [](Transform& t) { return Platform::Engine::HandleOf(&TH::Reset(t)); }, {});
  add("Reset",
      [](Transform& t, const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        return Platform::Engine::HandleOf(&TH::Reset(t, position, rotation, scale));
      },
      {"position", "rotation", "scale"});
  add("AddChild", [](Transform& t, Transform& child) { return TH::AddChild(t, child); }, {"child"});
  // This form and the next take the same number of arguments and differ just in the type of the
  // last one, a boolean here and an integer there. From Lua, passing true or 1 therefore means two
  // different calls. Keep the exact types in both lambdas: C++ converts between bool and int32_t
  // silently, so a changed type would still compile but pick the other overload.
  add("AddChild", [](Transform& t, Transform& child, bool active) { return TH::AddChild(t, child, active); },
      {"child", "active"});
  add("AddChild", [](Transform& t, Transform& child, int32_t count) { return TH::AddChild(t, child, count); },
      {"child", "count"});
  // Takes a count with no child, so its single argument is a number where the first AddChild has a
  // transform.
  add("AddChild", [](Transform& t, int32_t count) { return TH::AddChild(t, count); }, {"count"});
  add("HideChild", [](Transform& t, int32_t count) { TH::HideChild(t, count); }, {"count"});
  add("SetParentAndReset",
      [](Transform& t, Transform& parent) { return Platform::Engine::HandleOf(&TH::SetParentAndReset(t, parent)); },
      {"parent"});
  add("RecursiveFindChild", [](Transform& t, const std::string& name) { return TH::RecursiveFindChild(t, name); },
      {"childName"});
  add("DeleteChildren", [](Transform& t) { TH::DeleteChildren(t); }, {});
  add("ToFileName", [](const Transform& t) { return TH::ToFileName(t); }, {});
  add("GetLuaScriptsInChildren",
      [](const Transform& t, const std::string& script, bool includeInactive) {
        // The search works on scene objects, so the transform passes on the one it belongs to. The
        // method of the same name bound on SceneObject calls the same function, and a script may
        // start from either.
        return TH::GetLuaScriptsInChildren(t.GetSceneObject(), script, includeInactive);
      },
      {"luaScript", "includeInactive"});
  add("GetLuaScriptsInParent",
      [](const Transform& t, const std::string& script, bool includeInactive) {
        return TH::GetLuaScriptsInParent(t.GetSceneObject(), script, includeInactive);
      },
      {"luaScript", "includeInactive"});
  // The helper takes a pointer, hence the address; as it comes from a reference, this path does
  // not hand it null.
  add("RectTransform", [](Transform& t) { return TH::RectTransform(&t); }, {});
  add("BindingLua",
      [](Transform& t, const std::string& path) { return TH::BindingLua(t.GetSceneObject(), path); },
      {"luaScriptPath"});
  add("SetLayer", [](Transform& t, int32_t layer) { TH::SetLayer(t, layer); }, {"layer"});
  add("SetChildrenLayer", [](Transform& t, int32_t layer) { TH::SetChildrenLayer(t, layer); }, {"layer"});
  add("SetRenderQueue", [](Transform& t, int32_t queue) { TH::SetRenderQueue(t, queue); },
      {"renderQueue"});
  add("SetColorAlphaProperty",
      [](Transform& t, const std::string& name, float alpha) {
        TH::SetColorAlphaProperty(t, name, alpha);
      },
      {"propertyName", "alpha"});
  add("SetSortingOrder", [](Transform& t, int32_t order) { TH::SetSortingOrder(t, order); },
      {"sortingOrder"});
  add("SetShader",
      [](Transform& t, std::shared_ptr<const Platform::Engine::Shader> shader) {
        // The lambda holds the shader through a shared pointer taken by value, so it stays alive
        // at least until the call returns, even if the caller drops its own reference meanwhile.
        TH::SetShader(t, shader);
      },
      {"shader"});
  add("SetMaterial",
      [](Transform& t, std::shared_ptr<Platform::Engine::Material> mat) {
        // Unlike SetShader, this one hands the helper's result back to the script.
        return TH::SetMaterial(t, mat);
      },
      {"mat"});
  add("ReSetMaterial",
      [](Transform& t, const std::optional<TH::MaterialList>& mats) {
        // An absent list reaches the helper as a null pointer, which is not the same as an empty
        // list: that one arrives as a valid pointer to zero materials. The pointer refers to the
        // inside of `mats`, so it is good just for the length of this call.
        TH::ReSetMaterial(t, mats ? &*mats : nullptr);
      },
      {"mats"});
  add("ResetLayout", [](Transform& t) { TH::ResetLayout(t); }, {});
}

// SetDisable and ShowOutline as methods of UI graphics and selectables
// and, with the control first, as statics of TransformHelper.
template <class B>
void SceneHelperGraphicExtensions(B& binder, bool asStatics) {
  using Platform::Engine::Graphic;
  // The lambdas are the same in both branches; the static form merely names the control as a
  // leading "parent". They take Graphic&, so one pair serves the image and text types registered
  // below as well, through the ordinary conversion to a base reference. A change to one branch has
  // to be repeated in the other, or the static and the method drift apart.
  if (asStatics) {
    binder
        .Static("SetDisable", [](Graphic& g, bool disable) { TH::SetDisable(g, disable); },
                {"parent", "disable"})
        .Static("ShowOutline", [](Graphic& g, bool show) { TH::ShowOutline(g, show); },
                {"parent", "show"});
  } else {
    binder
        .Extension("SetDisable", [](Graphic& g, bool disable) { TH::SetDisable(g, disable); },
                   {"disable"})
        .Extension("ShowOutline", [](Graphic& g, bool show) { TH::ShowOutline(g, show); },
                   {"show"});
  }
}

// Gives selectables a SetDisable with an extra `time`. On TransformHelper it joins the SetDisable
// for graphics under one name: that one takes the control and a flag, this one the control, a flag
// and a time, so the two differ in both the first argument's type and the count.
template <class B>
void SceneHelperSelectableExtensions(B& binder, bool asStatics) {
  using Platform::Engine::Selectable;
  // One lambda feeds both branches, so just the list of names depends on the mode.
  const auto f = [](Selectable& s, bool disable, float time) { TH::SetDisable(s, disable, time); };
  if (asStatics) {
    binder.Static("SetDisable", f, {"parent", "disable", "time"});
  } else {
    binder.Extension("SetDisable", f, {"disable", "time"});
  }
}

// The component adders and tweens of TransformHelper.
void SceneHelperComponentAndTweenStatics(ClassBinder<TransformHelper>& b) {
  using Platform::Engine::CanvasGroup;
  // Takes a handle where most neighbours take a reference. A handle can still be passed after its
  // object is destroyed, which is the very case an alive test has to answer; a reference would
  // need a live canvas before the test could even start.
  b.Static("CanvasIsAlive",
           [](const Handle<Platform::Engine::Canvas>& c) { return TH::CanvasIsAlive(c); },
           {"canvas"})
      .Static("GetTransformCamera", [](Transform& t) { return TH::GetTransformCamera(t); },
              {"transform"})
      .Static("AddCanvasToGameObject",
              [](SceneObject& o, bool useRaycaseter) {
                return TH::AddCanvasToGameObject(o, useRaycaseter);
              },
              {"gameObject", "useRaycaseter"})
      .Static("AddSpriteRendererToGameObject",
              [](SceneObject& o) { return TH::AddSpriteRendererToGameObject(o); }, {"gameObject"})
      .Static("AddLayoutElementToGameObject",
              [](SceneObject& o) { return TH::AddLayoutElementToGameObject(o); }, {"gameObject"})
      .Static("AddCanvasGroupToGameObject",
              [](SceneObject& o) { return TH::AddCanvasGroupToGameObject(o); }, {"gameObject"})
      .Static("AddParticelsOrderSetToGameObject",
              [](SceneObject& o) { return TH::AddParticelsOrderSetToGameObject(o); },
              {"gameObject"})
      .Static(
          "SetLangTextMargin",
          [](const Handle<Platform::Engine::Component>& label, float x, float y, float z, float w) {
            // The script may pass any component. The cast gives null for an empty handle or for a
            // component that is not a LangTextBase, and that null is passed on, so the helper
            // decides what happens then.
            TH::SetLangTextMargin(dynamic_cast<LangTextBase*>(label.Get()), x, y, z, w);
          },
          {"langText", "x", "y", "z", "w"})
      .Static("TransformDoScale",
              [](Transform& t, const Vector3& scale, float time) {
                // The result goes back to the script, as with the move and fade entries that
                // follow.
                return TH::TransformDoScale(t, scale, time);
              },
              {"transform", "scale", "time"})
      .Static(
          "TransformDoScaleZ",
          [](Transform& t, float end, float time) { return TH::TransformDoScaleZ(t, end, time); },
          {"transform", "endValue", "time"})
      .Static("TransformDOLocalMoveZ",
              [](Transform& t, float end, float time) {
                return TH::TransformDOLocalMoveZ(t, end, time);
              },
              {"transform", "endValue", "time"})
      .Static("TransformDoLocalMove",
              [](Transform& t, const Vector3& from, const Vector3& to, float time) {
                // Takes both the start and the end as vectors. DoTransformLocalMove below differs
                // in taking just a target, as three plain numbers, so a script need not build a
                // vector for it.
                return TH::TransformDoLocalMove(t, from, to, time);
              },
              {"transform", "fromPos", "toPos", "time"})
      .Static("DoTransformLocalMove",
              [](Transform& t, float x, float y, float z, float time) {
                return TH::DoTransformLocalMove(t, x, y, z, time);
              },
              {"transform", "tx", "ty", "tz", "time"})
      .Static(
          "DoTransformLocalMoveX",
          [](Transform& t, float x, float time) { return TH::DoTransformLocalMoveX(t, x, time); },
          {"transform", "tx", "time"})
      .Static(
          "DoTransformLocalMoveY",
          [](Transform& t, float y, float time) { return TH::DoTransformLocalMoveY(t, y, time); },
          {"transform", "tx", "time"})
      .Static(
          "CanvasGroupDoFade",
          [](CanvasGroup& g, float end, float time) { return TH::CanvasGroupDoFade(g, end, time); },
          {"canvasGroup", "endValue", "time"})
      .Static("SetTweenerLoop", &TH::SetTweenerLoop, {"tweener", "loopCount", "loopType"})
      .Static("TweenerIsPlaying", &TH::TweenerIsPlaying, {"tweener"})
      .Static("KillTweener", &TH::KillTweener, {"tweener"})
      .Static("TransformDoYoyoMove", &TH::TransformDoYoyoMove, {"transform", "x", "y", "z", "time"})
      .Static("TransformDoYoyoLocalMove", &TH::TransformDoYoyoLocalMove,
              {"transform", "x", "y", "z", "time", "isLoop"})
      .Static(
          "TransformDoYoyoScale",
          [](const Handle<Transform>& t, float x, float y, float z, float time, int32_t playCount) {
            // Two TransformDoYoyoScale entries take six arguments and part at the last one: an
            // integer play count here, a function in the next. This one also returns the helper's
            // result, while the callback form returns nothing, so a script that wants to keep hold
            // of the animation needs the count form.
            return TH::TransformDoYoyoScale(t, x, y, z, time, playCount);
          },
          {"transform", "x", "y", "z", "time", "playCount"})
      .Static("TransformDoYoyoScale",
              [](const Handle<Transform>& t, float x, float y, float z, float time,
                 std::function<void()> finishCallback) {
                // The callback arrives by value, so it can be moved into the helper without
                // another copy; it must not be used here after that.
                TH::TransformDoYoyoScale(t, x, y, z, time, std::move(finishCallback));
              },
              {"transform", "x", "y", "z", "time", "finishCallback"});
  // TransformHelper is not itself a control, so both helpers run in static mode and the control
  // travels as the first argument. The same helpers run again with false in
  // RegisterSceneHelperLuaTypes for the control types themselves.
  SceneHelperGraphicExtensions(b, true);
  SceneHelperSelectableExtensions(b, true);
}

// Repeats for scene objects a few methods that transforms also have, under the same names, so a
// script can call them on whichever of the two it holds. No static mode exists here; the statics
// that take a scene object are listed in the TransformHelper factory.
template <class B>
void SceneHelperObjectExtensions(B& binder) {
  binder
      .Extension("GetLuaScriptsInChildren",
                 [](const SceneObject& o, const std::string& script, bool includeInactive) {
                   return TH::GetLuaScriptsInChildren(o, script, includeInactive);
                 },
                 {"luaScript", "includeInactive"})
      .Extension("GetLuaScriptsInParent",
                 [](const SceneObject& o, const std::string& script, bool includeInactive) {
                   return TH::GetLuaScriptsInParent(o, script, includeInactive);
                 },
                 {"luaScript", "includeInactive"})
      .Extension("RectTransform", [](SceneObject& o) { return TH::RectTransform(&o); })
      .Extension("BindingLua", [](SceneObject& o, const std::string& path) { return TH::BindingLua(o, path); },
                 {"luaScriptPath"});
}

// Builds the whole TransformHelper table in three layers on one binder: the transform extensions
// as statics, the statics listed here, then the component and tween statics. Some names occur in
// more than one layer. RectTransform and BindingLua, for instance, come first with a Transform and
// then with a SceneObject, so the type of the first argument tells them apart. Entries given as a
// plain &TH::Name need a function with a single overload; adding a second overload in C++ stops
// such a line compiling until it is wrapped in a lambda with exact types.
ClassBinder<TransformHelper> SceneHelperTransformHelperBinder() {
  ClassBinder<TransformHelper> b("TransformHelper");
  SceneHelperTransformExtensions(b, true);
  // The alive and null checks take handles for the same reason as CanvasIsAlive: they must accept
  // an object that is already gone.
  b.Static("GameObjectIsAlive", [](const Handle<SceneObject>& o) { return TH::GameObjectIsAlive(o); },
           {"gameObject"})
      .Static("TransformIsAlive", [](const Handle<Transform>& t) { return TH::TransformIsAlive(t); },
              {"transform"})
      .Static("CheckComponentNull",
              [](const Handle<Platform::Engine::Component>& c) { return TH::CheckComponentNull(c); },
              {"component"})
      .Static("SetTransformPos", &TH::SetTransformPos, {"transform", "x", "y", "z"})
      .Static("SetTransformLocalPos", &TH::SetTransformLocalPos, {"transform", "x", "y", "z"})
      .Static("SetTransformScale", &TH::SetTransformScale, {"transform", "x", "y", "z"})
      .Static("SetTransformRotationAngle", &TH::SetTransformRotationAngle, {"transform", "x", "y", "z"})
      .Static("SetTransformRotation", &TH::SetTransformRotation, {"transform", "x", "y", "z"})
      .Static("SetTransformLocalRotation", &TH::SetTransformLocalRotation, {"transform", "x", "y", "z"})
      .Static("SetTransformDirection", &TH::SetTransformDirection, {"transform", "direction"})
      .Static("SetTransformDegree", &TH::SetTransformDegree, {"transform", "degree"})
      .Static("SameTransformPosition", &TH::SameTransformPosition, {"transform", "x", "y"})
      .Static("SetTransformSmoothDamp", &TH::SetTransformSmoothDamp,
              {"transform", "toX", "toY", "toZ", "smoothTime"})
      .Static("GetComponentsInChildren",
              [](const SceneObject& o, const std::string& type) { return TH::GetComponentsInChildren(o, type); },
              {"gameObject", "classType"})
      .Static("TransformGetComponentsInChildren",
              [](const Transform& t, const std::string& type) {
                // The type to look for comes as text, since a script has no C++ type to name. The
                // Lua variant below takes an assembly name as well, ahead of the type name.
                return TH::TransformGetComponentsInChildren(t, type);
              },
              {"transform", "componentType"})
      .Static("TransformGetComponentsInChildrenLua",
              [](const Transform& t, const std::string& assembly, const std::string& type) {
                return TH::TransformGetComponentsInChildrenLua(t, assembly, type);
              },
              {"transform", "assemblyName", "componentType"})
      .Static("RectTransform", [](SceneObject& o) { return TH::RectTransform(&o); }, {"parent"})
      .Static("AddComponentToGameObject",
              [](SceneObject& o, const std::string& type) { return TH::AddComponentToGameObject(o, type); },
              {"gameObject", "classType"})
      .Static("BindingLua", [](SceneObject& o, const std::string& path) { return TH::BindingLua(o, path); },
              {"gameObject", "luaScriptPath"})
      .Static("SetTransformLayer", [](Transform& t, int32_t layer) { TH::SetTransformLayer(t, layer); },
              {"transform", "layer"})
      .Static("SetTransformChildLayer", &TH::SetTransformChildLayer, {"transform", "layer"})
      .Static("SetRectTransformAnchoredPos", &TH::SetRectTransformAnchoredPos, {"rectTrans", "x", "y"})
      .Static("SetRectTransformAnchoredPos3D", &TH::SetRectTransformAnchoredPos3D, {"rectTrans", "x", "y", "z"})
      .Static("SetRectTransformPivot", &TH::SetRectTransformPivot, {"rectTrans", "x", "y"})
      .Static("SetRectTransformSizeDelta", &TH::SetRectTransformSizeDelta, {"rectTrans", "x", "y"})
      .Static("SetRectTransformAnchorMin", &TH::SetRectTransformAnchorMin, {"rectTrans", "x", "y"})
      .Static("SetRectTransformAnchorMax", &TH::SetRectTransformAnchorMax, {"rectTrans", "x", "y"})
      .Static("SetRectTransformOffsetMin", &TH::SetRectTransformOffsetMin, {"rectTrans", "x", "y"})
      .Static("SetRectTransformOffsetMax", &TH::SetRectTransformOffsetMax, {"rectTrans", "x", "y"})
      .Static("GetRectTransPosLx", &TH::GetRectTransPosLx, {"pivotX", "sizeDeltaX", "transPosX"})
      .Static("GetRectTransPosCx", &TH::GetRectTransPosCx, {"pivotX", "sizeDeltaX", "transPosX"})
      .Static("GetRectTransPosRx", &TH::GetRectTransPosRx, {"pivotX", "sizeDeltaX", "transPosX"})
      .Static("GetRectTransPosBy", &TH::GetRectTransPosBy, {"pivotY", "sizeDeltaY", "transPosY"})
      .Static("GetRectTransPosCy", &TH::GetRectTransPosCy, {"pivotY", "sizeDeltaY", "transPosY"})
      .Static("GetRectTransPosTy", &TH::GetRectTransPosTy, {"pivotY", "sizeDeltaY", "transPosY"})
      .Static("ToXY", &TH::ToXY, {"vector3_0"})
      .Static("ToAngle", [](const Vector2& v) { return static_cast<int32_t>(TH::ToAngle(v)); }, {"vector"})
      .Static("IsZInRange", &TH::IsZInRange, {"vector", "min", "max"});
  // Takes the binder by reference and adds to it, so it has to run before the binder is returned.
  SceneHelperComponentAndTweenStatics(b);
  return b;
}

// Adds no members of its own. Its use is the link to the engine raycaster's binder, through which
// the type is described as derived from that class.
ClassBinder<ClientGraphicsRaycaster> SceneHelperRaycasterBinder() {
  ClassBinder<ClientGraphicsRaycaster> b("ClientGraphicsRaycaster");
  b.Base(Platform::Lua::EngineGraphicRaycasterBinder());
  return b;
}

ClassBinder<ParticelsOrderSet> SceneHelperParticelsOrderSetBinder() {
  ClassBinder<ParticelsOrderSet> b("ParticelsOrderSet");
  b.Base(Platform::Lua::EngineBehaviourBinder());
  // The lambda takes a pointer, so unlike the entries with a Transform& it can carry null through
  // to the function. The chained entries after it are instance members. BaseRendererOrder is bound
  // as the data member itself, separate from the SetBaseRenderOrder method, so touching the field
  // does not run that method.
  b.Static("AddParticelsOrderSet", [](Transform* t) { return ParticelsOrderSet::AddParticelsOrderSet(t); },
           {"transform"})
      .Field("BaseRendererOrder", &ParticelsOrderSet::BaseRendererOrder)
      .Method("SetBaseRenderOrder", &ParticelsOrderSet::SetBaseRenderOrder, {"order"})
      .Method("SetSortingLayer", &ParticelsOrderSet::SetSortingLayer, {"layerName"})
      .Method("SetSortingOrder", &ParticelsOrderSet::SetSortingOrder, {"order"})
      .Method("SetLayer", &ParticelsOrderSet::SetLayer, {"layer"})
      .Method("SetRenderScale", &ParticelsOrderSet::SetRenderScale, {"scaleX", "scaleY", "scaleZ"})
      .Method("EnableRender", &ParticelsOrderSet::EnableRender, {"enable"});
  return b;
}

// Holds statics alone, so a script calls these on the class and needs no instance. Distance takes
// two points as four loose numbers in the order x1, y1, x2, y2; swapping the middle two would
// still be accepted but measure between other points.
ClassBinder<VectorTools> SceneHelperVectorToolsBinder() {
  ClassBinder<VectorTools> b("VectorTools");
  b.Static("EqualsVector3", &VectorTools::EqualsVector3, {"a", "b"})
      .Static("EqualsVector2", &VectorTools::EqualsVector2, {"a", "b"})
      .Static("Vector3Array", &VectorTools::Vector3Array, {"length"})
      .Static("Distance", &VectorTools::Distance, {"x1", "y1", "x2", "y2"})
      .Static("GetAngle", &VectorTools::GetAngle, {"trans1", "trans2"});
  return b;
}

ClassBinder<UIAdaptScreenSafeArea> SceneHelperSafeAreaBinder() {
  ClassBinder<UIAdaptScreenSafeArea> b("UIAdaptScreenSafeArea");
  // StartAdapt needs an instance, whereas InitAnchor and AdaptAnchorsValue are statics that are
  // told which rectangle to work on. The two properties are given a getter and no setter, and each
  // read calls the accessor again instead of keeping an earlier result.
  b.Method("StartAdapt", &UIAdaptScreenSafeArea::StartAdapt, {"checkNotch"})
      .Static("InitAnchor", &UIAdaptScreenSafeArea::InitAnchor, {"_rectTrans"})
      .Static("AdaptAnchorsValue", &UIAdaptScreenSafeArea::AdaptAnchorsValue, {"_rectTrans", "checkNotch"})
      .Property("RectTrans_UI", [](UIAdaptScreenSafeArea& a) { return a.RectTrans_UI(); })
      .Property("RectTrans_Container", [](UIAdaptScreenSafeArea& a) { return a.RectTrans_Container(); });
  return b;
}

}  // namespace

// Hands over factory functions, not finished binders. Each key repeats the name its factory gives
// the ClassBinder, so renaming a class for Lua means changing both places. The extensions below
// add methods to types whose own binders are not built here.
void RegisterSceneHelperLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("TransformHelper", &SceneHelperTransformHelperBinder);
  registry.AddBinder("VectorTools", &SceneHelperVectorToolsBinder);
  registry.AddBinder("UIAdaptScreenSafeArea", &SceneHelperSafeAreaBinder);
  registry.AddBinder("ClientGraphicsRaycaster", &SceneHelperRaycasterBinder);
  registry.AddBinder("ParticelsOrderSet", &SceneHelperParticelsOrderSetBinder);
  // The lambda is generic because each listed type comes with a binder of its own type. Passing
  // false selects method mode, so the transform is the receiver and no "parent" argument is added.
  // RectTransform works with the same entries because it converts to the Transform& they take.
  registry.AddExtension<Transform, RectTransform>(
      [](auto& binder) { SceneHelperTransformExtensions(binder, false); });
  registry.AddExtension<SceneObject>([](auto& binder) { SceneHelperObjectExtensions(binder); });
  // The listed types share one set of entries written for Graphic, so each must derive from it;
  // LangTextBase is thereby given the same SetDisable and ShowOutline as plain images and texts.
  registry.AddExtension<Platform::Engine::Graphic, Platform::Engine::Image, Platform::Engine::Text,
                        LangTextBase>(
      [](auto& binder) { SceneHelperGraphicExtensions(binder, false); });
  // ScaleButton is a Button and so a Selectable, which lets the client's own button use the timed
  // SetDisable like the engine's controls.
  registry.AddExtension<Platform::Engine::Selectable, Platform::Engine::Button, ScaleButton>(
      [](auto& binder) { SceneHelperSelectableExtensions(binder, false); });
  registry.AddExtension<Vector3>([](auto& binder) {
    // The same functions are also statics of TransformHelper. There the vector is a named first
    // argument; here it is the receiver, so ToXY lists no names and IsZInRange just its two
    // bounds.
    binder.Extension("ToXY", &TH::ToXY)
        .Extension("IsZInRange", &TH::IsZInRange, {"min", "max"});
  });
  registry.AddExtension<Vector2>([](auto& binder) {
    // Converts to a whole number exactly as the TransformHelper static does, so both forms give a
    // script the same value. The conversion cuts towards zero and does not round: 59.9 would
    // become 59 and -0.5 would become 0.
    binder.Extension("ToAngle", [](const Vector2& v) { return static_cast<int32_t>(TH::ToAngle(v)); });
  });
}
