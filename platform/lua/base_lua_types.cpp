/*
 * Describes the maths types and engine classes that scripts can reach, as ClassBinder objects that
 * pair script names with C++ callables. A builder function makes a new binder, chains its entries
 * onto it and returns it, so builders share no state. The two Register functions pass the
 * builders' addresses to a LuaTypeRegistry. The builders for Behaviour and Transform start from
 * the Component one, so the members common to them are listed once. The string in an entry is what
 * scripts write and may differ from the C++ name, so changing it breaks scripts even though the
 * C++ still compiles.
 */
#include "platform/lua/base_lua_types.h"

#include <cstdint>
#include <string>

#include "base/math/c_math.h"
#include "base/math/vector2.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/placement.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

using CommonLang::CMath;

// Holds constants and static functions only, so scripts need no instance. Where CMath overloads a
// name, a static_cast picks the overload, since the bare address would be ambiguous. Both are then
// added under one script name: cycNum differs by argument count, three or two, whereas getDirect
// and roundMod differ by integer or float parameters. The casts spell out noexcept because it is
// part of a function's type; a new overload needs its own cast and its own entry.
ClassBinder<CMath> BaseCMathBinder() {
  ClassBinder<CMath> b("CMath");
  b.Constant("PI", CMath::kPi)
      .Constant("TWO_PI", CMath::kTwoPi)
      .Static("sqrt", &CMath::sqrt)
      .Static("cycNum", static_cast<int32_t (*)(int32_t, int32_t, int32_t) noexcept>(&CMath::cycNum))
      .Static("cycNum", static_cast<int32_t (*)(int32_t, int32_t) noexcept>(&CMath::cycNum))
      .Static("cycMod", &CMath::cycMod)
      .Static("getDirect", static_cast<int32_t (*)(int32_t) noexcept>(&CMath::getDirect))
      .Static("getDirect", static_cast<float (*)(float) noexcept>(&CMath::getDirect))
      .Static("roundMod", static_cast<int32_t (*)(int32_t, int32_t) noexcept>(&CMath::roundMod))
      .Static("roundMod", static_cast<int32_t (*)(float, float) noexcept>(&CMath::roundMod))
      .Static("isIncludeEqual", &CMath::isIncludeEqual)
      .Static("isInclude", &CMath::isInclude)
      .Static("isInRange", &CMath::isInRange)
      .Static("ccNextPOT", &CMath::ccNextPOT)
      .Static("getDistanceSpeedInTime", &CMath::getDistanceSpeedInTime)
      .Static("getDistance", &CMath::getDistance)
      .Static("getDistanceSquare", &CMath::getDistanceSquare)
      .Static("getMiddleValue", &CMath::getMiddleValue)
      .Static("getRate", &CMath::getRate)
      .Static("getInRange", &CMath::getInRange)
      .Static("IsIntersect", &CMath::IsIntersect)
      .Static("IsIntersect2", &CMath::IsIntersect2)
      .Static("DegreesToRadians", &CMath::DegreesToRadians)
      .Static("RadiansToDegrees", &CMath::RadiansToDegrees)
      .Static("ToPI", &CMath::ToPI)
      .Static("To360", &CMath::To360)
      .Static("OpitimizeRadians", &CMath::OpitimizeRadians)
      .Static("OpitimizeDegrees", &CMath::OpitimizeDegrees)
      .Static("RadiansFaceTo", &CMath::RadiansFaceTo)
      .Static("RadiansInRange", &CMath::RadiansInRange)
      .Static("GetMinRadians", &CMath::GetMinRadians)
      .Static("includeRoundPoint", &CMath::includeRoundPoint)
      .Static("intersectRound", &CMath::intersectRound)
      .Static("includeRound2", &CMath::includeRound2);
  return b;
}

// Two constructors are offered, one without arguments and one taking x and y. Equals and ToString
// go through lambdas, which fix the exact signature scripts get; Clone is the script name of
// CloneVector2.
ClassBinder<CommonLang::Vector::Vector2> BaseVector2Binder() {
  using CommonLang::Vector::Vector2;
  ClassBinder<Vector2> b("Vector2");
  b.Constructor<>()
      .Constructor<float, float>({"x", "y"})
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Method("Equals", [](const Vector2& self, const Vector2& other) { return self.Equals(other); }, {"v"})
      .Method("Clone", &Vector2::CloneVector2)
      .Method("ToString", [](const Vector2& self) { return self.ToString(); });
  return b;
}

// Creation goes through two static entries called New instead of Constructor: one
// brace-initialises from x, y and z, the other gives Vector3{} with its default members. Equals is
// the type's own ==, so its result follows whatever that operator compares.
ClassBinder<Engine::Vector3> EngineVector3Binder() {
  using Engine::Vector3;
  ClassBinder<Vector3> b("Vector3");
  b.Static("New", [](float x, float y, float z) { return Vector3{x, y, z}; }, {"x", "y", "z"})
      .Static("New", [] { return Vector3{}; })
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Method("Equals", [](const Vector3& self, const Vector3& other) { return self == other; }, {"other"});
  return b;
}

// The arguments of New follow the field order x, y, z, w, with w last. The identity entry returns
// a new Quaternion{} by value on each call, so a script that changes the fields of one result does
// not affect the next.
ClassBinder<Engine::Quaternion> EngineQuaternionBinder() {
  using Engine::Quaternion;
  ClassBinder<Quaternion> b("Quaternion");
  b.Static("New", [](float x, float y, float z, float w) { return Quaternion{x, y, z, w}; },
           {"x", "y", "z", "w"})
      .Static("identity", [] { return Quaternion{}; })
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w);
  return b;
}

// Scripts know SceneObject as GameObject. The name has a getter and a setter, while transform and
// the two active flags have a getter alone; activity is changed through SetActive. The transform
// getter returns an address, so scripts work on the object's own transform and not on a copy.
// AddComponent and GetComponent pick the component by a type name given as a string.
ClassBinder<Engine::SceneObject> EngineSceneObjectBinder() {
  using Engine::SceneObject;
  ClassBinder<SceneObject> b("GameObject");
  b.Property("name", [](const SceneObject& o) { return o.GetName(); },
             [](SceneObject& o, std::string name) { o.SetName(std::move(name)); })
      .Property("transform", [](const SceneObject& o) { return &o.GetTransform(); })
      .Property("activeSelf", &SceneObject::ActiveSelf)
      .Property("activeInHierarchy", &SceneObject::ActiveInHierarchy)
      .Method("SetActive", &SceneObject::SetActive, {"value"})
      .Method("GetInstanceID", [](const SceneObject& o) { return o.GetInstanceID(); })
      .Method("AddComponent", [](SceneObject& o, const std::string& type) { return o.AddComponent(type); },
              {"type"})
      .Method("GetComponent",
              [](const SceneObject& o, const std::string& type) { return o.GetComponent(type); }, {"type"});
  return b;
}

// The game clock of the running engine; zeros while none runs.
struct EngineGameClock {};

// Each lambda asks for Runtime::Current() when it is called and keeps no pointer, so an engine
// that starts or stops after the binding was built is still handled. Without one, the times read
// 0.0f and the frame count 0; the typed int64_t zero keeps that result at 64 bits.
ClassBinder<EngineGameClock> EngineTimeBinder() {
  using Engine::Runtime;
  ClassBinder<EngineGameClock> b("Time");
  b.Static("time", [] { return Runtime::Current() != nullptr ? Runtime::Current()->Time() : 0.0f; })
      .Static("deltaTime", [] { return Runtime::Current() != nullptr ? Runtime::Current()->DeltaTime() : 0.0f; })
      .Static("unscaledTime",
              [] { return Runtime::Current() != nullptr ? Runtime::Current()->UnscaledTime() : 0.0f; })
      .Static("frameCount",
              [] { return Runtime::Current() != nullptr ? Runtime::Current()->FrameCount() : int64_t{0}; });
  return b;
}

// An empty type that only gives ClassBinder a distinct parameter; the entries bound to it are
// static and need no object.
struct EngineLogFacade {};

// Three severities, each taking one string. Log ends in EngineLog::Info, the same call that the
// application state's `print` makes, so the two look alike in the log.
ClassBinder<EngineLogFacade> EngineDebugBinder() {
  using Engine::EngineLog;
  ClassBinder<EngineLogFacade> b("Debug");
  b.Static("Log", [](const std::string& text) { EngineLog::Info(text); }, {"message"})
      .Static("LogWarning", [](const std::string& text) { EngineLog::Warning(text); }, {"message"})
      .Static("LogError", [](const std::string& text) { EngineLog::Error(text); }, {"message"});
  return b;
}

}  // namespace

// Outside the unnamed namespace because the header offers it to binders of subclasses.
// GetComponent asks the owning scene object, so the component it is called on does not affect the
// answer. The gameObject and transform getters return addresses, not copies.
ClassBinder<Engine::Component> EngineComponentBinder() {
  using Engine::Component;
  ClassBinder<Component> b("Component");
  b.Property("gameObject", [](const Component& c) { return &c.GetSceneObject(); })
      .Property("transform", [](const Component& c) { return &c.GetTransform(); })
      .Property("name", [](const Component& c) { return c.GetName(); })
      .Method("GetInstanceID", [](const Component& c) { return c.GetInstanceID(); })
      .Method("GetComponent",
              [](const Component& c, const std::string& type) { return c.GetSceneObject().GetComponent(type); },
              {"type"});
  return b;
}

// Base receives a freshly built Component binder, which is how behaviours come by gameObject,
// transform and name. Scripts can switch `enabled`, but isActiveAndEnabled has no setter.
// StopAllCoroutines is the script name of StopAllRoutines.
ClassBinder<Engine::Behaviour> EngineBehaviourBinder() {
  using Engine::Behaviour;
  ClassBinder<Behaviour> b("Behaviour");
  b.Base(EngineComponentBinder())
      .Property("enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled)
      .Property("isActiveAndEnabled", &Behaviour::IsActiveAndEnabled)
      .Method("StopAllCoroutines", &Behaviour::StopAllRoutines);
  return b;
}

// Builds on Component and not on Behaviour, so a transform has no `enabled`. The parent can be
// changed by assigning the property or by calling SetParent; both lambdas make the same
// one-argument call, so a change to one belongs in the other as well. The childCount property has
// no setter.
ClassBinder<Engine::Transform> EngineTransformBinder() {
  using Engine::Transform;
  ClassBinder<Transform> b("Transform");
  b.Base(EngineComponentBinder())
      .Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
      .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale)
      .Property("localEulerAngles", &Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("position", &Transform::GetPosition, &Transform::SetPosition)
      .Property("rotation", &Transform::GetRotation, &Transform::SetRotation)
      .Property("eulerAngles", &Transform::GetEulerAngles, &Transform::SetEulerAngles)
      .Property("childCount", &Transform::ChildCount)
      .Property("parent", &Transform::GetParent, [](Transform& t, Transform* parent) { t.SetParent(parent); })
      .Method("GetChild", &Transform::GetChild, {"index"})
      .Method("Find", [](const Transform& t, const std::string& name) { return t.Find(name); }, {"name"})
      .Method("SetParent", [](Transform& t, Transform* parent) { t.SetParent(parent); }, {"parent"})
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex, {"index"})
      .Method("IsChildOf", &Transform::IsChildOf, {"parent"});
  return b;
}

// The builder's address is passed, not a finished binder, so nothing is built in this function.
// The dotted key gives the type's full name, while the binder itself carries the short one, such
// as "Vector2".
void RegisterBaseLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("CommonLang.CMath", &BaseCMathBinder);
  registry.AddBinder("CommonLang.Vector.Vector2", &BaseVector2Binder);
}

// The first argument describes the entry; the name scripts use comes from the binder, so "engine:
// scene object" leads to GameObject. The derived builders call EngineComponentBinder themselves,
// so building them does not depend on Component being registered first. A new engine type needs a
// builder above and a line here.
void RegisterEngineLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: 3D vector", "", &EngineVector3Binder);
  registry.AddBinder("engine: quaternion", "", &EngineQuaternionBinder);
  registry.AddBinder("engine: scene object", "", &EngineSceneObjectBinder);
  registry.AddBinder("engine: component", "", &EngineComponentBinder);
  registry.AddBinder("engine: behaviour", "", &EngineBehaviourBinder);
  registry.AddBinder("engine: transform", "", &EngineTransformBinder);
  registry.AddBinder("engine: game clock", "", &EngineTimeBinder);
  registry.AddBinder("engine: engine log", "", &EngineDebugBinder);
}

}  // namespace Platform::Lua
