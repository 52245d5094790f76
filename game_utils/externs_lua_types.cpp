/*
 * Builds the script bindings for a set of conversion, position, copy and tween helpers and hands
 * them to the Lua type registry. Binder functions each fill a ClassBinder with statics, fields and
 * methods, and the registering function passes on their addresses. Most entries go through a
 * lambda that picks one C++ overload by its parameter types, or turns a null pointer into an
 * exception before a reference is formed from it. Adding one name several times with different
 * parameter lists gives scripts overloads. Extension entries reach the same helpers, with the
 * engine object or vector as the receiver.
 */
#include "game_utils/externs_lua_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/externs.h"
#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using E = Externs;
using P = Externs::Int2;
using V = Platform::Engine::Vector3;
using Platform::Engine::Camera;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector2Int;
using Platform::Lua::ClassBinder;
using Callback = std::function<void()>;

// Turns a pointer parameter into the reference that the C++ helper takes. A null pointer ends in
// an ArgumentNullException carrying the given name, so that name should match the entry in the
// parameter list of the binding. Ownership does not change: the reference is to the caller's
// object.
template <class T>
T& ExternsBindRequired(T* object, const char* name) {
  if (object == nullptr) throw CommonLang::ArgumentNullException(name);
  return *object;
}

// The two New entries differ in argument count: one takes both numbers, the other none and
// value-initialises the pair. Equals compares through the pair's own operator==, so scripts and
// C++ agree on equality.
ClassBinder<Externs::Int2> ExternsInt2Binder() {
  ClassBinder<P> b("Int2");
  b.Static("New",
           [](int32_t x, int32_t y) {
             return P{x, y};
           },
           {"x", "y"})
      .Static("New", [] { return P{}; })
      .Field("x", &P::x)
      .Field("y", &P::y)
      .Method("Equals", [](const P& self, const P& other) { return self == other; }, {"other"});
  return b;
}

// Only the two fields are bound. There is no New here, so this binder gives scripts no constructor
// for the type.
ClassBinder<Externs::PathTime> ExternsPathTimeBinder() {
  using T = Externs::PathTime;
  ClassBinder<T> b("PathTime");
  b.Field("start", &T::start).Field("end", &T::end);
  return b;
}

// Close to the Int2 binder, but New exists only with both numbers and there is no Equals entry.
ClassBinder<Vector2Int> ExternsVector2IntBinder() {
  ClassBinder<Vector2Int> b("Vector2Int");
  b.Static("New",
           [](int32_t x, int32_t y) {
             return Vector2Int{x, y};
           },
           {"x", "y"})
      .Field("x", &Vector2Int::x)
      .Field("y", &Vector2Int::y);
  return b;
}

// A tween of an object, taking its transform or the object itself.
template <class... A, class F>
void ExternsObjectStatic(ClassBinder<E>& b, const std::string& name, F f,
                         const std::vector<std::string>& params) {
  // The types in A can't be deduced, so each call spells them out; they are the helper's
  // parameters after the target, in order. F is deduced from the function pointer, which works
  // only while that name has a single C++ function.
  b.Static(
      name, [f](Transform* t, A... a) { return f(ExternsBindRequired(t, "target"), a...); },
      params);
  // The second overload takes a scene object under the same name and parameter names. The object
  // is checked before GetTransform is called on it, so null gives the same exception as a null
  // transform.
  b.Static(
      name,
      [f](SceneObject* o, A... a) {
        return f(ExternsBindRequired(o, "target").GetTransform(), a...);
      },
      params);
}

// The tween shortcuts, as statics.
void ExternsTweenStatics(ClassBinder<E>& b) {
  // The target is passed on unchecked because this helper takes a pointer and answers null with a
  // null handle. It is the one tween static here that doesn't throw for a missing target.
  b.Static("DOAnchorPos_M",
           [](RectTransform* target, float endValue, int32_t kind, float duration, bool snapping,
              Callback callback) {
             return E::DOAnchorPos_M(target, endValue, kind, duration, snapping, callback);
           },
           {"target", "endValue", "kind", "duration", "snapping", "callback"})
      .Static("DOAnchorPos",
              [](RectTransform* target, float x, float y, float duration, bool snapping,
                 Callback callback) {
                // From here on the helpers take references, so a null target throws here and no
                // tween is created.
                return E::DOAnchorPos(ExternsBindRequired(target, "target"), x, y, duration,
                                      snapping, callback);
              },
              {"target", "x", "y", "duration", "snapping", "callback"})
      .Static("DOSizeDelta",
              [](RectTransform* target, float x, float y, float duration, bool snapping,
                 Callback callback) {
                return E::DOSizeDelta(ExternsBindRequired(target, "target"), x, y, duration,
                                      snapping, callback);
              },
              {"target", "x", "y", "duration", "snapping", "callback"})
      .Static("DOAnchorOffsetMin",
              [](RectTransform* target, float x, float y, float duration, bool snapping) {
                // The two offset shortcuts have no callback parameter, so their lists end with
                // snapping.
                return E::DOAnchorOffsetMin(ExternsBindRequired(target, "target"), x, y, duration,
                                            snapping);
              },
              {"target", "x", "y", "duration", "snapping"})
      .Static("DOAnchorOffsetMax",
              [](RectTransform* target, float x, float y, float duration, bool snapping) {
                return E::DOAnchorOffsetMax(ExternsBindRequired(target, "target"), x, y, duration,
                                            snapping);
              },
              {"target", "x", "y", "duration", "snapping"})
      .Static("DOFade",
              [](Platform::Engine::CanvasGroup* target, float alpha, float duration,
                 Callback callback) {
                // Fade and colour have a callback but no snapping parameter; the helpers fix
                // snapping at false themselves.
                return E::DOFade(ExternsBindRequired(target, "target"), alpha, duration, callback);
              },
              {"target", "alpha", "duration", "callback"})
      .Static("DOColor",
              [](Platform::Engine::Image* target, float r, float g, float b, float a,
                 float duration, Callback callback) {
                return E::DOColor(ExternsBindRequired(target, "target"), r, g, b, a, duration,
                                  callback);
              },
              {"target", "r", "g", "b", "a", "duration", "callback"})
      .Static(
          "DOVerticalNormalizedPos",
          [](Platform::Engine::ScrollRect* target, float endValue, float duration, bool snapping) {
            return E::DOVerticalNormalizedPos(ExternsBindRequired(target, "target"), endValue,
                                              duration, snapping);
          },
          {"target", "endValue", "duration", "snapping"});
  // Five types stand for x, y, z, duration and callback, while the name list has six entries
  // because the helper adds the target in front. A change to the signature of DOScale has to be
  // made in both lists.
  ExternsObjectStatic<float, float, float, float, Callback>(
      b, "DOScale", &E::DOScale, {"target", "x", "y", "z", "duration", "callback"});
  // Same as DOScale without the callback, so the type list is one shorter.
  ExternsObjectStatic<float, float, float, float>(b, "DOScaleLoops", &E::DOScaleLoops,
                                                  {"target", "x", "y", "z", "duration"});
  // The bool at the end is snapping. This and DOLocalMoveX change one coordinate, hence a single
  // endValue.
  ExternsObjectStatic<float, float, bool>(b, "DOMoveY", &E::DOMoveY,
                                          {"target", "endValue", "duration", "snapping"});
  ExternsObjectStatic<float, float, bool>(b, "DOLocalMoveX", &E::DOLocalMoveX,
                                          {"target", "endValue", "duration", "snapping"});
  // Snapping comes before the callback here, and the type list must keep that order to match the
  // function.
  ExternsObjectStatic<float, float, float, float, bool, Callback>(
      b, "DOLocalMove", &E::DOLocalMove,
      {"target", "x", "y", "z", "duration", "snapping", "callback"});
}

ClassBinder<Externs> ExternsBinder() {
  ClassBinder<E> b("Externs");
  // A lambda with explicit parameter types selects each overload, since a plain &E::ToInt2 would
  // be ambiguous. Names bound directly by address further down, such as XZ or PointKey, would need
  // the same treatment if they gained a second C++ overload.
  b.Static("ToInt2", [](const V& v) { return E::ToInt2(v); }, {"v"})
      .Static("ToInt2", [](float x, float y, float z) { return E::ToInt2(x, y, z); },
              {"x", "y", "z"})
      .Static("ToInt2", [](const Vector2Int& p) { return E::ToInt2(p); }, {"p"})
      .Static("ToVector2i", [](const V& v) { return E::ToVector2i(v); }, {"v"})
      .Static("ToVector2i", [](const P& p) { return E::ToVector2i(p); }, {"p"})
      .Static("ToVector2", &E::ToVector2, {"p"})
      .Static("ToVector3", [](const P& p) { return E::ToVector3(p); }, {"p"})
      .Static("ToVector3", [](const Vector2Int& p) { return E::ToVector3(p); }, {"p"})
      .Static("ToSmallBlock", [](const P& p) { return E::ToSmallBlock(p); }, {"p"})
      .Static("ToSmallBlock", [](const Vector2Int& p) { return E::ToSmallBlock(p); }, {"p"})
      .Static("ToSmallBlock", [](const V& v) { return E::ToSmallBlock(v); }, {"v"})
      .Static("ToBigPos", [](const P& p) { return E::ToBigPos(p); }, {"p"})
      .Static("ToBigPos", [](float x, float y) { return E::ToBigPos(x, y); }, {"x", "y"})
      .Static("XZ", &E::XZ, {"v"})
      .Static("X0Y", &E::X0Y, {"v"})
      .Static("PointKey", &E::PointKey, {"p"})
      .Static("DistanceSQ", &E::DistanceSQ, {"a", "b"})
      .Static("GetPathTime",
              [](const std::vector<P>& path, int32_t speed, int32_t distance) {
                return E::GetPathTime(path, speed, distance);
              },
              {"path", "speed", "distance"})
      .Static("Copy",
              [](const Handle<SceneObject>& source, Transform* parent) {
                // The source comes as a handle rather than a raw pointer, so it is tested here
                // instead of through ExternsBindRequired. The parent is not tested, and a null one
                // is passed on to Copy.
                if (!source) throw CommonLang::ArgumentNullException("source");
                return E::Copy(*source, parent);
              },
              {"source", "parent"})
      .Static("Copy",
              [](const Handle<SceneObject>& source) {
                // Without a parent argument the call goes to Copy with the source alone, leaving
                // the choice of parent to Copy.
                if (!source) throw CommonLang::ArgumentNullException("source");
                return E::Copy(*source);
              },
              {"source"})
      .Static("Sort", [](Transform* transform) { E::Sort(transform); }, {"transform"})
      .Static("TerrainPosByLua", &E::TerrainPosByLua, {"position"})
      .Static("ScreenToWorldY0",
              [](const Vector2& screenPos, Camera* camera) {
                // The camera is required because the helper takes it by reference.
                return E::ScreenToWorldY0(screenPos, ExternsBindRequired(camera, "camera"));
              },
              {"screenPos", "camera"})
      .Static("MouseScreenPointToLocalPoint",
              [](SceneObject* uiObject) {
                return E::MouseScreenPointToLocalPoint(ExternsBindRequired(uiObject, "uiObject"));
              },
              {"uiObject"})
      .Static("MouseScreenPointToLocalPoint",
              [](SceneObject* uiObject, Camera* uiCamera) {
                // Unlike the camera of ScreenToWorldY0, uiCamera stays a pointer and is passed on
                // even when null. Only uiObject is required.
                return E::MouseScreenPointToLocalPoint(ExternsBindRequired(uiObject, "uiObject"),
                                                       uiCamera);
              },
              {"uiObject", "uiCamera"})
      .Static("GetScreenPointToLocalPoint",
              [](SceneObject* uiObject, SceneObject* target) {
                // Both objects are required. C++ does not fix the order in which arguments are
                // evaluated, so when both are null the exception may name either one.
                return E::GetScreenPointToLocalPoint(ExternsBindRequired(uiObject, "uiObject"),
                                                     ExternsBindRequired(target, "target"));
              },
              {"uiObject", "target"})
      .Static("GetScreenPointToLocalPoint",
              [](SceneObject* uiObject, SceneObject* target, Camera* uiCamera) {
                // The camera is optional here too, while the two objects are checked as in the
                // shorter form.
                return E::GetScreenPointToLocalPoint(ExternsBindRequired(uiObject, "uiObject"),
                                                     ExternsBindRequired(target, "target"),
                                                     uiCamera);
              },
              {"uiObject", "target", "uiCamera"});
  // The tweens go into the same binder, so scripts find them on the same class as the conversions.
  ExternsTweenStatics(b);
  return b;
}

}  // namespace

// The registry receives the addresses of the binder functions, so no ClassBinder is built in this
// function itself. The extension lambdas take the binder as auto& because its type is chosen by
// the registry.
void RegisterExternsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Externs", &ExternsBinder);
  registry.AddBinder("Externs::Int2", &ExternsInt2Binder);
  registry.AddBinder("Externs::PathTime", &ExternsPathTimeBinder);
  registry.AddBinder("engine: integer 2D vector", "", &ExternsVector2IntBinder);
  // The first parameter of each handler is the receiver, so a script calls these on the vector
  // itself. None takes a further argument, hence no parameter names.
  registry.AddExtension<V>([](auto& binder) {
    binder.Extension("ToInt2", [](const V& v) { return E::ToInt2(v); })
        .Extension("ToVector2i", [](const V& v) { return E::ToVector2i(v); })
        .Extension("ToSmallBlock", [](const V& v) { return E::ToSmallBlock(v); })
        .Extension("XZ", &E::XZ)
        .Extension("TerrainPosByLua", [](const V& v) { return E::TerrainPosByLua(v); });
  });
  // The name list leaves out the receiver: screenPos is named in the static form but here only
  // camera is.
  registry.AddExtension<Vector2>([](auto& binder) {
    binder
        .Extension("ScreenToWorldY0",
                   [](const Vector2& screenPos, Camera* camera) {
                     // The receiver is already a reference, but the camera can still be null and
                     // is checked as in the static form.
                     return E::ScreenToWorldY0(screenPos, ExternsBindRequired(camera, "camera"));
                   },
                   {"camera"})
        .Extension("X0Y", &E::X0Y);
  });
  // The source is the receiver and arrives as a reference, so the null test of the static Copy has
  // no counterpart here.
  registry.AddExtension<SceneObject>([](auto& binder) {
    binder.Extension("Copy", [](const SceneObject& source) { return E::Copy(source); })
        .Extension(
            "Copy",
            [](const SceneObject& source, Transform* parent) { return E::Copy(source, parent); },
            {"parent"});
  });
  // Both transform types are named, and one handler taking a Transform& serves them. Sort expects
  // a pointer, hence the address.
  registry.AddExtension<Transform, RectTransform>([](auto& binder) {
    binder.Extension("Sort", [](Transform& transform) { E::Sort(&transform); });
  });
}
