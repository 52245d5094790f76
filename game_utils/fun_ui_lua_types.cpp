/*
 * Describes the UI classes and Fun's UI helpers to Lua. There are two ways in:
 * RegisterFunUiLuaTypes hands the registry a binder function for each component class, while
 * AddFunUiLuaMembers adds static members to a Fun binder that its caller owns. Most bindings point
 * straight at the C++ member; a lambda stands between where the argument types differ or a null
 * must be caught. Helpers that work on a scene object go through one template, which lets scripts
 * pass either the object or its transform.
 */
#include "game_utils/fun_ui_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/ports/material_asset_loader.h"
#include "game_utils/scale_button.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "game_utils/ui_animation_com.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector4;
using Platform::Lua::ClassBinder;

// Binds `name` twice: for a GameObject and for a Transform as the first
// argument; `f` takes the object first.
template <class R, class... A>
void FunUiObjectStatic(ClassBinder<Fun>& b, const std::string& name, R (*f)(SceneObject&, A...),
                       std::vector<std::string> params) {
  // Callers list the names of the remaining arguments only. The object's name is put in front
  // here, so the names line up with the arguments of both overloads.
  params.insert(params.begin(), "object");
  // The lambda captures a plain function pointer by value, so it stays valid after this function
  // returns. params is passed unmoved here because the second binding still needs it.
  b.Static(
      name, [f](SceneObject& o, A... rest) { return f(o, std::forward<A>(rest)...); }, params);
  // The same name with a Transform first: it looks up the transform's scene object and calls the
  // same function, so both forms behave alike. Being the last use, it may move params.
  b.Static(
      name,
      [f](Transform& t, A... rest) { return f(t.GetSceneObject(), std::forward<A>(rest)...); },
      std::move(params));
}

// Exposes only what is listed: interactable can be read and written, and SetButtonGray is the same
// method that Fun::SetTransformGray calls on a button.
ClassBinder<ScaleButton> FunUiScaleButtonBinder() {
  ClassBinder<ScaleButton> b("ScaleButton");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("interactable", &ScaleButton::GetInteractable, &ScaleButton::SetInteractable)
      .Method("SetButtonGray", &ScaleButton::SetButtonGray, {"isGray"});
  return b;
}

// The quoted names are what scripts write, and they repeat the C++ spelling exactly, as in
// "RigestUpdateListener" and "Upout". Changing one of them breaks the scripts that use it.
ClassBinder<UIAnimationCom> FunUiAnimationComBinder() {
  using A = UIAnimationCom;
  using E = UIAnimationEnum;
  ClassBinder<UIAnimationCom> b("UIAnimationCom");
  // The lambdas fix one signature for each method: SetAnimationInfo takes the show and close types
  // as integers, and callbacks taken by value are moved on so they are not copied a second time.
  // The enumeration is bound along with the class, so scripts can use its names instead of bare
  // numbers.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("UIShowType", &A::UIShowType)
      .Field("PopupLv1StartScale", &A::PopupLv1StartScale)
      .Field("PopupLv1EndScale", &A::PopupLv1EndScale)
      .Field("PopupLv1AnimationTime", &A::PopupLv1AnimationTime)
      .Field("PopupLv2StartScale", &A::PopupLv2StartScale)
      .Field("PopupLv2EndScale", &A::PopupLv2EndScale)
      .Field("PopupLv2StartFade", &A::PopupLv2StartFade)
      .Field("PopupLv2EndFade", &A::PopupLv2EndFade)
      .Field("PopupLv2AnimationTime", &A::PopupLv2AnimationTime)
      .Field("UICloseType", &A::UICloseType)
      .Field("UICloseEndFade", &A::UICloseEndFade)
      .Field("UICloseFadeTime", &A::UICloseFadeTime)
      .Field("executeAwake", &A::executeAwake)
      .Field("updateCallback", &A::updateCallback)
      .Field("BlockAnchorMin", &A::BlockAnchorMin)
      .Field("BlockAnchorMax", &A::BlockAnchorMax)
      .Method("SetAnimationInfo", [](A& a, int32_t show, int32_t close) { a.SetAnimationInfo(show, close); },
              {"uiShowType", "uiCloseType"})
      .Method("PlayAnimation", [](A& a, A::Action callBack) { a.PlayAnimation(std::move(callBack)); }, {"callBack"})
      .Method("PlayFinish", [](A& a, const A::Action& callBack) { a.PlayFinish(callBack); }, {"callBack"})
      .Method("ResetAnimation", [](A& a, A::Action callback) { a.ResetAnimation(std::move(callback)); },
              {"finishCallback"})
      .Method("RigestUpdateListener", [](A& a, A::Action callback) { a.RigestUpdateListener(std::move(callback)); },
              {"callback"})
      .Method("CreateBlockObj", &A::CreateBlockObj)
      .Method("OnDispose", &A::OnDispose)
      .Enum<E>("UIAnimationEnum",
               {{"Amplify", E::Amplify},         {"Narrow", E::Narrow},     {"LeftIn", E::LeftIn},
                {"LeftOut", E::LeftOut},         {"RightIn", E::RightIn},   {"RightOut", E::RightOut},
                {"UpIn", E::UpIn},               {"Upout", E::Upout},       {"DownIn", E::DownIn},
                {"DownOut", E::DownOut},         {"AboutIn", E::AboutIn},   {"AboutOut", E::AboutOut},
                {"UpDownIn", E::UpDownIn},       {"UpDownOut", E::UpDownOut}, {"AllAroundIn", E::AllAroundIn},
                {"AllAroundOut", E::AllAroundOut}, {"FadeIn", E::FadeIn},   {"FadeOut", E::FadeOut},
                {"Custom", E::Custom},           {"PopupLv1", E::PopupLv1}, {"PopupLv2", E::PopupLv2}});
  return b;
}

}  // namespace

// Has external linkage, unlike the two binders above, so code outside this file can use it as
// well.
ClassBinder<LangTextBase> LangTextBaseLuaBinder() {
  ClassBinder<LangTextBase> b("LangTextBase");
  // alignment crosses as an integer both ways: the getter casts the enumeration and the setter
  // takes the number. preferredWidth and preferredHeight are bound with a getter alone, as they
  // are measured and not assigned.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property(
          "text", [](const LangTextBase& t) { return t.GetText(); },
          [](LangTextBase& t, std::string text) { t.SetText(std::move(text)); })
      .Property("fontSize", &LangTextBase::GetFontSize, &LangTextBase::SetFontSize)
      .Property(
          "alignment", [](const LangTextBase& t) { return static_cast<int32_t>(t.GetAlignment()); },
          &LangTextBase::SetAlignmentValue)
      .Property("margin", &LangTextBase::GetMargin, &LangTextBase::SetMargin)
      .Property("preferredWidth", &LangTextBase::PreferredWidth)
      .Property("preferredHeight", &LangTextBase::PreferredHeight)
      .Method("SetGray", &LangTextBase::SetGray)
      .Method("CancelGray", &LangTextBase::CancelGray)
      .Method("IsGray", &LangTextBase::IsGray);
  return b;
}

// Adds to the binder it is given and creates none, so these members join whatever the caller has
// already put there. GetMaterial and CopyText are each added twice under one name, with different
// argument lists.
void AddFunUiLuaMembers(ClassBinder<Fun>& b) {
  using Platform::Engine::Animator;
  using Platform::Engine::Image;
  using Platform::Engine::Material;
  using MaterialRef = std::shared_ptr<Material>;
  // The lambda spells out the four arguments and passes them on in the same order. isMask stays in
  // the script's signature, although Fun::SetImageGray does not use it.
  b.Static("SetImageGray",
           [](Image& image, bool show, bool isMask, bool useGray) {
             Fun::SetImageGray(image, show, isMask, useGray);
           },
           {"image", "show", "isMask", "useGray"})
      .Static("SetLangTextGray", &Fun::SetLangTextGray, {"text", "show"})
      .Static("GetMaterial", [](const std::string& path) { return Fun::GetMaterial(path); },
              {"path"})
      .Static("GetMaterial",
              [](const std::shared_ptr<GameUtils::MaterialAssetLoader>& loader,
                 const std::string& path) {
                // Fun::GetMaterial takes the loader by reference, so a missing one has to be
                // refused before it is dereferenced below.
                if (loader == nullptr) throw CommonLang::ArgumentNullException("loader");
                return Fun::GetMaterial(*loader, path);
              },
              {"loader", "path"})
      .Static("SetMaterialVector",
              [](const MaterialRef& material, const std::string& name, float x, float y) {
                // A null material passes through here, since Fun::SetMaterialVector ignores it.
                // The shared pointer held by the argument keeps the material alive while the raw
                // pointer is in use.
                Fun::SetMaterialVector(material.get(), name, x, y);
              },
              {"material", "name", "x", "y"})
      .Static(
          "PlayAni_Name",
          [](Animator* animator, const std::string& state) { Fun::PlayAni_Name(animator, state); },
          {"animator", "stateName"})
      .Static("GetTxtHeight", &Fun::GetTxtHeight, {"text"})
      .Static("SetTextAlignment", &Fun::SetTextAlignment, {"text", "alignment"})
      .Static("CopyText",
              [](std::string text, const std::function<void()>& done) {
                // done may be empty, as Fun::CopyText tests it before calling. The overload
                // without a callback relies on the same test and passes an empty function.
                Fun::CopyText(std::move(text), done);
              },
              {"text", "done"})
      .Static("CopyText", [](std::string text) { Fun::CopyText(std::move(text), {}); }, {"text"})
      .Static("CreateRenderTexture", &Fun::CreateRenderTexture, {"width", "height", "depth"});
  // From here on the members take a scene object first and are bound in both forms. The names
  // leave out that first argument, which the template adds itself.
  FunUiObjectStatic(b, "SetTransformGray", &Fun::SetTransformGray,
                    {"show", "isMask", "eliminateTxt", "useGray"});
  FunUiObjectStatic(b, "BindCanvas", &Fun::BindCanvas, {"bindGraphicsRaycaster"});
  FunUiObjectStatic(b, "BindUIAdaptScreenSafeArea", &Fun::BindUIAdaptScreenSafeArea, {});
  FunUiObjectStatic(b, "BindUIAnimationCom", &Fun::BindUIAnimationCom, {});
  FunUiObjectStatic(b, "SetSortingLayer", &Fun::SetSortingLayer, {"layer"});
  // Fun::PlayAni_Trans_Name takes a string_view, so this wrapper takes a std::string, which owns
  // the text for the length of the call. The unary plus turns the lambda into a plain function
  // pointer; without it the template could not deduce its argument types.
  FunUiObjectStatic(b, "PlayAni_Trans_Name",
                    +[](SceneObject& o, std::string state) { Fun::PlayAni_Trans_Name(o, state); },
                    {"stateName"});
  FunUiObjectStatic(b, "StopAni_Trans_Name", &Fun::StopAni_Trans_Name, {});
}

// Hands over the binder functions themselves, not finished binders, so no binder is built at this
// point by this code. Each name equals the one its binder gives to ClassBinder, and the two should
// be changed together.
void RegisterFunUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("LangTextBase", &LangTextBaseLuaBinder);
  registry.AddBinder("ScaleButton", &FunUiScaleButtonBinder);
  registry.AddBinder("UIAnimationCom", &FunUiAnimationComBinder);
}
