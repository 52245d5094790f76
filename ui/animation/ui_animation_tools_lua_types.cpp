/*
 * Exposes the tween functions of UIAnimationTools and the class Item_CustomAnimation to Lua
 * scripts. The registry is given two builder functions, each of which fills a ClassBinder with Lua
 * names, function pointers and argument names. Functions that take a target object first are
 * wrapped, so that a destroyed object arrives as null and the function's own check for a missing
 * target deals with it. C++ overloads share one Lua name and are picked here by casts to exact
 * function types.
 */
#include "ui/animation/ui_animation_tools_lua_types.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/lang_text.h"
#include "game_utils/c_vector.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/item_custom_animation.h"
#include "ui/animation/ui_animation_tools.h"

namespace {

// A target argument: a destroyed object reads as missing (null) instead
// of failing the call, so the tween functions answer nil for it.
template <class T>
struct UiAnimLuaTarget {
  // Stays null for a nil or destroyed argument. It is a type of its own so that Marshal can be
  // specialised for these arguments alone, leaving the reading of ordinary object pointers as it
  // is.
  T* object = nullptr;
};

}  // namespace

namespace Platform::Lua {

// The specialisation has to stand in Marshal's own namespace and be seen before a binding uses it,
// which is why the unnamed namespace is closed above and opened again below.
template <class T>
struct Marshal<UiAnimLuaTarget<T>> {
  // True only for a box that once referred to an object, shown by its non-zero instance id, and
  // whose handle no longer finds it. A value that is no object box, or a box with id 0, gives
  // false and goes on to the normal object reading.
  static bool Destroyed(lua_State* L, int idx) {
    const detail::ObjectBox* box = detail::ToObjectBox(L, idx);
    return box != nullptr && box->handle.InstanceId() != 0 && box->handle.Get() == nullptr;
  }
  static UiAnimLuaTarget<T> Read(lua_State* L, int idx, const ArgContext& ctx) {
    // This test must come before ReadObject, so that nil, an absent argument and a destroyed
    // object all end as a null target without reaching the normal reading.
    if (lua_isnoneornil(L, idx) || Destroyed(L, idx)) return {};
    return {detail::ReadObject<T>(L, idx, ctx, false)};
  }
  static int Match(lua_State* L, int idx) {
    // Nil and a destroyed object give the same result, so matching arguments to a function treats
    // them alike. It has to agree with Read: if a destroyed object were turned down here, Read
    // would have no chance to make it null.
    if (lua_isnil(L, idx) || Destroyed(L, idx)) return 1;
    return detail::MatchObject<T>(L, idx);
  }
};

}  // namespace Platform::Lua

namespace {

using Platform::Engine::CanvasGroup;
using Platform::Engine::Color;
using Platform::Engine::Image;
using Platform::Engine::LayoutElement;
using Platform::Engine::RectTransform;
using Platform::Engine::RichText;
using Platform::Engine::ScrollRect;
using Platform::Engine::Slider;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Lua::ClassBinder;
using UiAnimLuaCallback = UIAnimationTools::Callback;
using UiAnimLuaParams = std::vector<std::string>;

// A function taking its target first, with the target read as above.
template <auto F>
struct UiAnimLuaLift;
// Takes the function pointer apart into result, target type and remaining arguments. Only a
// function whose first parameter is a pointer fits; others leave the primary template undefined
// and fail to compile. Static member functions qualify, because their addresses are plain function
// pointers.
template <class R, class T, class... A, R (*F)(T*, A...)>
struct UiAnimLuaLift<F> {
  // A keeps the parameter types exactly as declared, so a const Vector3& is passed on as a
  // reference, while a callback taken by value is moved into F. As F is a template argument, each
  // bound function gets its own Call, an ordinary function with no state.
  static R Call(UiAnimLuaTarget<T> target, A... args) {
    return F(target.object, std::forward<A>(args)...);
  }
};

// The two argument orders of a tween function, to pick an overload.
template <class T, class V>
using UiAnimLuaCallbackFirst = TweenHandle (*)(T*, V, float, UiAnimLuaCallback, int32_t);
// Differs from the alias above only in the last two parameters. Casting an overloaded name to one
// of the two is what selects the overload, since an auto template parameter can't choose from an
// overload set.
template <class T, class V>
using UiAnimLuaEaseFirst = TweenHandle (*)(T*, V, float, int32_t, UiAnimLuaCallback);

// The list is built on the first call and then shared by the bindings that use this order. Being
// static, it outlives the call, so returning a reference is valid. The names must stay in the
// order of the function's parameters.
const UiAnimLuaParams& UiAnimLuaCallbackFirstParams() {
  static const UiAnimLuaParams params = {"target", "endValue", "duration", "callback", "ease"};
  return params;
}
const UiAnimLuaParams& UiAnimLuaEaseFirstParams() {
  static const UiAnimLuaParams params = {"target", "endValue", "duration", "ease", "callback"};
  return params;
}

// Binds `name` for the callback-first function `F`.
template <auto F>
void UiAnimLuaTween(ClassBinder<UIAnimationTools>& b, const char* name) {
  b.Static(name, &UiAnimLuaLift<F>::Call, UiAnimLuaCallbackFirstParams());
}
// Must be paired with a function whose ease comes before its callback. The template itself doesn't
// check this: a callback-first function would still compile here and be bound with its last two
// names swapped.
template <auto F>
void UiAnimLuaTweenEaseFirst(ClassBinder<UIAnimationTools>& b, const char* name) {
  b.Static(name, &UiAnimLuaLift<F>::Call, UiAnimLuaEaseFirstParams());
}

void UiAnimLuaTransforms(ClassBinder<UIAnimationTools>& b) {
  using T = UIAnimationTools;
  // Two overloads go under one Lua name, one for a CVector3 target position and one for a Vector3.
  // Both casts are needed; without them the name would be ambiguous.
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<Transform, const CVector3&>>(&T::OnDOMove)>(
      b, "OnDOMove");
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<Transform, const Vector3&>>(&T::OnDOMove)>(
      b, "OnDOMove");
  // No cast is needed where a function has a single overload. If one is added to such a function,
  // this form stops compiling until a cast picks the one to bind.
  UiAnimLuaTween<&T::OnDOMoveX>(b, "OnDOMoveX");
  UiAnimLuaTween<&T::OnDOMoveY>(b, "OnDOMoveY");
  UiAnimLuaTween<&T::OnDOLocalMove>(b, "OnDOLocalMove");
  UiAnimLuaTween<&T::OnDOLocalMoveX>(b, "OnDOLocalMoveX");
  UiAnimLuaTween<&T::OnDOLocalMoveY>(b, "OnDOLocalMoveY");
  // OnDOScale is bound three times: a float scale in both argument orders, and a Vector3 scale in
  // the callback-first order only.
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<Transform, float>>(&T::OnDOScale)>(b,
                                                                                       "OnDOScale");
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<Transform, const Vector3&>>(&T::OnDOScale)>(
      b, "OnDOScale");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<Transform, float>>(&T::OnDOScale)>(
      b, "OnDOScale");
  // This name and the next differ only in the case of one letter. Lua names are case-sensitive, so
  // they are two separate entries and neither replaces the other.
  UiAnimLuaTween<&T::OnDoRotation>(b, "OnDoRotation");
  UiAnimLuaTween<&T::OnDORotation>(b, "OnDORotation");
  // The shake functions have the same parameter types as a float tween, so the same aliases fit,
  // but their two floats are duration and then strength. The shared name lists would label them
  // wrongly, hence the separate ones.
  const UiAnimLuaParams shake = {"target", "duration", "strength", "callback", "ease"};
  const UiAnimLuaParams shakeEaseFirst = {"target", "duration", "strength", "ease", "callback"};
  b.Static("OnDOShakePosition",
           &UiAnimLuaLift<static_cast<UiAnimLuaCallbackFirst<Transform, float>>(
               &T::OnDOShakePosition)>::Call,
           shake)
      .Static("OnDOShakePosition",
              &UiAnimLuaLift<static_cast<UiAnimLuaEaseFirst<Transform, float>>(
                  &T::OnDOShakePosition)>::Call,
              shakeEaseFirst)
      .Static("OnDOShakeRotation", &UiAnimLuaLift<&T::OnDOShakeRotation>::Call, shake);
}

void UiAnimLuaRectangles(ClassBinder<UIAnimationTools>& b) {
  using T = UIAnimationTools;
  // The anchored position functions, whole, x and y, are each bound in both argument orders; the
  // offset and size functions below have the callback-first order only.
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<RectTransform, const Vector2&>>(
      &T::OnDOAnchorPos)>(b, "OnDOAnchorPos");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<RectTransform, const Vector2&>>(
      &T::OnDOAnchorPos)>(b, "OnDOAnchorPos");
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<RectTransform, float>>(&T::OnDOAnchorPosX)>(
      b, "OnDOAnchorPosX");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<RectTransform, float>>(
      &T::OnDOAnchorPosX)>(b, "OnDOAnchorPosX");
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<RectTransform, float>>(&T::OnDOAnchorPosY)>(
      b, "OnDOAnchorPosY");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<RectTransform, float>>(
      &T::OnDOAnchorPosY)>(b, "OnDOAnchorPosY");
  UiAnimLuaTween<&T::OnDOOffsetMin>(b, "OnDOOffsetMin");
  UiAnimLuaTween<&T::OnDOOffsetMax>(b, "OnDOOffsetMax");
  UiAnimLuaTween<&T::OnDOSizeDelta>(b, "OnDOSizeDelta");
  using OneValue = TweenHandle (*)(RectTransform*, const Vector2&, float, UiAnimLuaCallback);
  using OneValueSnapped =
      TweenHandle (*)(RectTransform*, const Vector2&, float, bool, UiAnimLuaCallback);
  using TwoValues =
      TweenHandle (*)(RectTransform*, const Vector2&, const Vector2&, float, UiAnimLuaCallback);
  using TwoValuesSnapped = TweenHandle (*)(RectTransform*, const Vector2&, const Vector2&, float,
                                           bool, UiAnimLuaCallback);
  // Four overloads share this name, and two of them take five arguments. Those differ from the
  // third argument on: it is a number, the duration, in the snapped one-value form and a Vector2,
  // maxValue, in the plain two-value form. None of the four takes an ease, so the shared name
  // lists don't fit.
  b.Static("OnDOOffset", &UiAnimLuaLift<static_cast<OneValue>(&T::OnDOOffset)>::Call,
           {"target", "value", "duration", "callBack"})
      .Static("OnDOOffset", &UiAnimLuaLift<static_cast<OneValueSnapped>(&T::OnDOOffset)>::Call,
              {"target", "value", "duration", "snapping", "callBack"})
      .Static("OnDOOffset", &UiAnimLuaLift<static_cast<TwoValues>(&T::OnDOOffset)>::Call,
              {"target", "minValue", "maxValue", "duration", "callBack"})
      .Static("OnDOOffset", &UiAnimLuaLift<static_cast<TwoValuesSnapped>(&T::OnDOOffset)>::Call,
              {"target", "minValue", "maxValue", "duration", "snapping", "callBack"});
}

void UiAnimLuaGraphics(ClassBinder<UIAnimationTools>& b) {
  using T = UIAnimationTools;
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<CanvasGroup, float>>(&T::OnDOFade)>(b,
                                                                                        "OnDOFade");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<CanvasGroup, float>>(&T::OnDOFade)>(
      b, "OnDOFade");
  UiAnimLuaTween<&T::OnDOImageFade>(b, "OnDOImageFade");
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<Image, const Color&>>(&T::OnDOImageColor)>(
      b, "OnDOImageColor");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<Image, const Color&>>(&T::OnDOImageColor)>(
      b, "OnDOImageColor");
  UiAnimLuaTween<&T::OnDOImageFillAmount>(b, "OnDOImageFillAmount");
  // Bound directly because it takes no ease, so its four names differ from the shared list. The
  // spelling of the Lua name is what scripts look up, so changing it would break their calls.
  b.Static("DOImageFillAmound", &UiAnimLuaLift<&T::DOImageFillAmound>::Call,
           {"target", "endValue", "time", "finishCallback"});
  UiAnimLuaTween<&T::DoSpriteFade>(b, "DoSpriteFade");
  UiAnimLuaTween<&T::OnDoSpriteColor>(b, "OnDoSpriteColor");
  UiAnimLuaTween<static_cast<UiAnimLuaCallbackFirst<LangText, const Color&>>(&T::OnDOTextColor)>(
      b, "OnDOTextColor");
  UiAnimLuaTweenEaseFirst<static_cast<UiAnimLuaEaseFirst<LangText, const Color&>>(
      &T::OnDOTextColor)>(b, "OnDOTextColor");
  UiAnimLuaTween<&T::OnDOTextProColor>(b, "OnDOTextProColor");
  UiAnimLuaTween<&T::OnDOTextProFade>(b, "OnDOTextProFade");
  UiAnimLuaTween<&T::OnDOSliderValue>(b, "OnDOSliderValue");
  // Needs its own list for the second callback, which stands between callback and the ease.
  b.Static("OnDoSliderValueByRestart", &UiAnimLuaLift<&T::OnDoSliderValueByRestart>::Call,
           {"target", "endValue", "duration", "callback", "loopsCallback", "easeType"});
  UiAnimLuaTween<&T::OnDoSliderValueByYoyo>(b, "OnDoSliderValueByYoyo");
  UiAnimLuaTween<&T::OnDOHorizontalNormalizedPos>(b, "OnDOHorizontalNormalizedPos");
  UiAnimLuaTween<&T::OnDOVerticalNormalizedPos>(b, "OnDOVerticalNormalizedPos");
}

ClassBinder<UIAnimationTools> UiAnimLuaToolsBinder() {
  using T = UIAnimationTools;
  ClassBinder<T> b("UIAnimationTools");
  // Functions that start with a tween, a delay or a number are bound as they are; only those that
  // take a target object first go through the lift. DoVerticalLayoutElementDisappear gets no entry
  // here, but scripts reach it through DoLayoutElementDisappear with style 1 and a positive time.
  b.Static("StopAni", &T::StopAni, {"tween"})
      .Static("PauseTween", &T::PauseTween, {"tween"})
      .Static("PlayTween", &T::PlayTween, {"tween"})
      .Static("RestartTween", &T::RestartTween, {"tween"})
      .Static("AddTweenUpdate", &T::AddTweenUpdate, {"tween", "updateCallback"})
      .Static("GetEase_Liner", &T::GetEase_Liner)
      .Static("SetSpriteColor", &UiAnimLuaLift<&T::SetSpriteColor>::Call,
              {"sprite", "r", "g", "b", "a"})
      .Static("OnTweenToDelayed", &T::OnTweenToDelayed, {"delayTimeS", "finishCallback"})
      .Static("OnTweenToDelayedLoops", &T::OnTweenToDelayedLoops,
              {"delayTime", "loopsCount", "loopsCallback", "finishCallback"})
      .Static("DoNumChangeToInt", &T::DoNumChangeToInt,
              {"startIndex", "totalCount", "duration", "updateCallback", "finishCallback"})
      .Static("DoLayoutElementDisappear", &UiAnimLuaLift<&T::DoLayoutElementDisappear>::Call,
              {"layout", "style", "time", "finishCallback", "playingCallback"})
      .Static("DoLayoutElementAppear", &UiAnimLuaLift<&T::DoLayoutElementAppear>::Call,
              {"layout", "width", "height", "time", "finishCallback"})
      .StaticField("DoLayoutElementFadeTime", &T::DoLayoutElementFadeTime)
      .StaticField("DoLayoutElementScaleXValue", &T::DoLayoutElementScaleXValue);
  // The helpers add to the same binder by reference, so it must be returned only after all three
  // have run.
  UiAnimLuaTransforms(b);
  UiAnimLuaRectangles(b);
  UiAnimLuaGraphics(b);
  return b;
}

ClassBinder<Item_CustomAnimation> UiAnimLuaItemBinder() {
  using I = Item_CustomAnimation;
  ClassBinder<I> b("Item_CustomAnimation");
  // The base binder comes first and supplies what the class inherits as an engine behaviour.
  // Fields are bound by member pointer, while RectTrans and CanvasGroup are bound as properties.
  // The strings are the names scripts use, so they have to stay as spelled even if a C++ member is
  // renamed.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("ChangePos", &I::ChangePos)
      .Field("StartPos", &I::StartPos)
      .Field("EndPos", &I::EndPos)
      .Field("ChangePosAnimationTime", &I::ChangePosAnimationTime)
      .Field("ChangeScale", &I::ChangeScale)
      .Field("StartScale", &I::StartScale)
      .Field("EndScale", &I::EndScale)
      .Field("ChangeScaleAnimationTime", &I::ChangeScaleAnimationTime)
      .Field("ChangeFade", &I::ChangeFade)
      .Field("StartFade", &I::StartFade)
      .Field("EndFade", &I::EndFade)
      .Field("ChangeFadeAnimationTime", &I::ChangeFadeAnimationTime)
      .Field("ChangeAnchorsOffset", &I::ChangeAnchorsOffset)
      .Field("ScrollerPullDown", &I::ScrollerPullDown)
      .Field("StartAnchorsOffsetMin", &I::StartAnchorsOffsetMin)
      .Field("StartAnchorsOffsetMax", &I::StartAnchorsOffsetMax)
      .Field("EndAnchorsOffsetMin", &I::EndAnchorsOffsetMin)
      .Field("EndAnchorsOffsetMax", &I::EndAnchorsOffsetMax)
      .Field("ChangeAnchorsOffsetAnimationTime", &I::ChangeAnchorsOffsetAnimationTime)
      .Field("easeType", &I::easeType)
      .Property("RectTrans", &I::RectTrans)
      .Property("CanvasGroup", &I::CanvasGroup)
      .Method("PlayAnimation", &I::PlayAnimation, {"finishCallback"})
      .Method("ResetAnimation", &I::ResetAnimation, {"finishCallback"})
      .Method("RigestUpdateListener", &I::RigestUpdateListener, {"callback"})
      .Method("UnregisterUpdateListener", &I::UnregisterUpdateListener);
  return b;
}

}  // namespace

// Passes the builders' addresses and not finished binders, so this function builds nothing itself.
// The names registered here carry the Tools.Animation prefix, while the binders are constructed
// with the short class names.
void RegisterUiAnimationToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Tools.Animation.UIAnimationTools", &UiAnimLuaToolsBinder);
  registry.AddBinder("Tools.Animation.Item_CustomAnimation", &UiAnimLuaItemBinder);
}
