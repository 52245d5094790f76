// The engine's plain values as scripts reach them: rays on the screen
// plane, boxes, layer masks, curves and their keys, animation clips, and
// the math function set.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/camera.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/mesh.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"

namespace Platform::Lua {

namespace {

using Engine::Vector2;
using Engine::Vector3;

ClassBinder<Engine::Ray2D> ValueRay2DBinder() {
  using Engine::Ray2D;
  ClassBinder<Ray2D> b("Ray2D");
  b.Static("New",
           [](const Vector2& origin, const Vector2& direction) {
             const double length = CommonLang::MathSqrt(static_cast<double>(direction.x) * direction.x +
                                                        static_cast<double>(direction.y) * direction.y);
             if (length == 0) return Ray2D{origin, {}};
             return Ray2D{origin, {static_cast<float>(direction.x / length), static_cast<float>(direction.y / length)}};
           },
           {"origin", "direction"})
      .Field("origin", &Ray2D::origin)
      .Field("direction", &Ray2D::direction)
      .Method("GetPoint", &Ray2D::GetPoint, {"distance"});
  return b;
}

ClassBinder<Engine::Bounds> ValueBoundsBinder() {
  using Engine::Bounds;
  ClassBinder<Bounds> b("Bounds");
  b.Static("New", [](const Vector3& center, const Vector3& size) { return Bounds::FromCenterSize(center, size); },
           {"center", "size"})
      .Field("min", &Bounds::min)
      .Field("max", &Bounds::max)
      .Property("center", &Bounds::Center,
                [](Bounds& box, const Vector3& center) { box = Bounds::FromCenterSize(center, box.Size()); })
      .Property("size", &Bounds::Size,
                [](Bounds& box, const Vector3& size) { box = Bounds::FromCenterSize(box.Center(), size); })
      .Property("extents", &Bounds::Extents)
      .Method("Contains", &Bounds::Contains, {"point"})
      .Method("Intersects", &Bounds::Intersects, {"bounds"})
      .Method("Encapsulate", &Bounds::Encapsulate, {"point"});
  return b;
}

ClassBinder<Engine::LayerMask> ValueLayerMaskBinder() {
  using Engine::LayerMask;
  using Names = std::vector<std::string>;
  ClassBinder<LayerMask> b("LayerMask");
  b.Static("New", [](int32_t value) { return LayerMask{value}; }, {"value"})
      .Field("value", &LayerMask::value)
      .Static("GetMask", [](const Names& names) { return LayerMask::GetMask(names); }, {"layerNames"})
      .Static("GetMask", [](const std::string& a) { return LayerMask::GetMask({a}); }, {"layerName"})
      .Static("GetMask", [](const std::string& a, const std::string& c) { return LayerMask::GetMask({a, c}); },
              {"layerName", "layerName2"})
      .Static("GetMask",
              [](const std::string& a, const std::string& c, const std::string& d) {
                return LayerMask::GetMask({a, c, d});
              },
              {"layerName", "layerName2", "layerName3"})
      .Static("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); }, {"layerName"})
      .Static("LayerToName", &LayerMask::LayerToName, {"layer"});
  return b;
}

ClassBinder<Engine::Keyframe> ValueKeyframeBinder() {
  using Engine::Keyframe;
  ClassBinder<Keyframe> b("Keyframe");
  b.Static("New", [](float time, float value) { return Keyframe{time, value, 0, 0}; }, {"time", "value"})
      .Static("New",
              [](float time, float value, float inTangent, float outTangent) {
                return Keyframe{time, value, inTangent, outTangent};
              },
              {"time", "value", "inTangent", "outTangent"})
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
  return b;
}

ClassBinder<Engine::AnimationCurve> ValueCurveBinder() {
  using Engine::AnimationCurve;
  using Engine::Keyframe;
  ClassBinder<AnimationCurve> b("AnimationCurve");
  b.Constructor<>()
      .Static("New", [](std::vector<Keyframe> keys) { return std::make_shared<AnimationCurve>(std::move(keys)); },
              {"keys"})
      .Static("Linear", &AnimationCurve::Linear, {"timeStart", "valueStart", "timeEnd", "valueEnd"})
      .Static("EaseInOut", &AnimationCurve::EaseInOut, {"timeStart", "valueStart", "timeEnd", "valueEnd"})
      .Static("Constant", &AnimationCurve::Constant, {"timeStart", "timeEnd", "value"})
      .Property("keys", [](const AnimationCurve& c) { return c.Keys(); },
                [](AnimationCurve& c, std::vector<Keyframe> keys) { c = AnimationCurve(std::move(keys)); })
      .Property("length", &AnimationCurve::Length)
      .Method("AddKey", [](AnimationCurve& c, float time, float value) { return c.AddKey(time, value); },
              {"time", "value"})
      .Method("AddKey", [](AnimationCurve& c, const Keyframe& key) { return c.AddKey(key); }, {"key"})
      .Method("RemoveKey", &AnimationCurve::RemoveKey, {"index"})
      .Method("Evaluate", &AnimationCurve::Evaluate, {"time"});
  return b;
}

ClassBinder<Engine::AnimationClip> ValueClipBinder() {
  using Engine::AnimationClip;
  ClassBinder<AnimationClip> b("AnimationClip");
  b.Constructor<>().Field("name", &AnimationClip::name).Field("length", &AnimationClip::length);
  return b;
}

// The math function set: a class of statics only.
struct ValueMathFunctions {};

float ValueMathClamp(float value, float min, float max) noexcept {
  return value < min ? min : value > max ? max : value;
}

float ValueMathClamp01(float value) noexcept { return ValueMathClamp(value, 0, 1); }

// The results that a float turned to an integer gives are those of the
// base library's one conversion (NaN 0, out of range saturated).
int32_t ValueMathToInt(double value) noexcept { return CommonLang::SaturateCast<int32_t>(value); }

ClassBinder<ValueMathFunctions> ValueMathfBinder() {
  ClassBinder<ValueMathFunctions> b("Mathf");
  constexpr float kPi = 3.14159274f;
  b.Constant("PI", kPi)
      .Constant("Deg2Rad", kPi * 2 / 360)
      .Constant("Rad2Deg", 360 / (kPi * 2))
      .Constant("Infinity", std::numeric_limits<float>::infinity())
      .Constant("NegativeInfinity", -std::numeric_limits<float>::infinity())
      .Constant("Epsilon", std::numeric_limits<float>::denorm_min())
      .Static("Abs", [](float f) { return std::fabs(f); }, {"f"})
      .Static("Abs", [](int32_t v) { return v == std::numeric_limits<int32_t>::min() ? v : v < 0 ? -v : v; },
              {"value"})
      .Static("Min", [](float a, float c) { return a < c ? a : c; }, {"a", "b"})
      .Static("Min", [](int32_t a, int32_t c) { return a < c ? a : c; }, {"a", "b"})
      .Static("Max", [](float a, float c) { return a > c ? a : c; }, {"a", "b"})
      .Static("Max", [](int32_t a, int32_t c) { return a > c ? a : c; }, {"a", "b"})
      .Static("Clamp", &ValueMathClamp, {"value", "min", "max"})
      .Static("Clamp", [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; },
              {"value", "min", "max"})
      .Static("Clamp01", &ValueMathClamp01, {"value"})
      .Static("Lerp", [](float a, float c, float t) { return a + (c - a) * ValueMathClamp01(t); }, {"a", "b", "t"})
      .Static("LerpUnclamped", [](float a, float c, float t) { return a + (c - a) * t; }, {"a", "b", "t"})
      .Static("InverseLerp",
              [](float a, float c, float value) { return a != c ? ValueMathClamp01((value - a) / (c - a)) : 0.0f; },
              {"a", "b", "value"})
      .Static("SmoothStep",
              [](float from, float to, float t) {
                t = ValueMathClamp01(t);
                t = -2.0f * t * t * t + 3.0f * t * t;
                return to * t + from * (1.0f - t);
              },
              {"from", "to", "t"})
      .Static("MoveTowards",
              [](float current, float target, float maxDelta) {
                if (std::fabs(target - current) <= maxDelta) return target;
                return current + (target - current < 0 ? -maxDelta : maxDelta);
              },
              {"current", "target", "maxDelta"})
      .Static("Repeat",
              [](float t, float length) { return ValueMathClamp(t - std::floor(t / length) * length, 0, length); },
              {"t", "length"})
      .Static("PingPong",
              [](float t, float length) {
                const float twice = length * 2;
                const float r = ValueMathClamp(t - std::floor(t / twice) * twice, 0, twice);
                return length - std::fabs(r - length);
              },
              {"t", "length"})
      .Static("Approximately",
              [](float a, float c) {
                const float scale = std::fabs(a) > std::fabs(c) ? std::fabs(a) : std::fabs(c);
                const float tolerance = 1e-06f * scale > std::numeric_limits<float>::denorm_min() * 8
                                            ? 1e-06f * scale
                                            : std::numeric_limits<float>::denorm_min() * 8;
                return std::fabs(c - a) < tolerance;
              },
              {"a", "b"})
      .Static("Sign", [](float f) { return f >= 0 ? 1.0f : -1.0f; }, {"f"})
      .Static("Sqrt", [](float f) { return static_cast<float>(CommonLang::MathSqrt(f)); }, {"f"})
      .Static("Sin", &CommonLang::MathSinF, {"f"})
      .Static("Cos", &CommonLang::MathCosF, {"f"})
      .Static("Atan2", &CommonLang::MathAtan2F, {"y", "x"})
      .Static("Floor", [](float f) { return std::floor(f); }, {"f"})
      .Static("Ceil", [](float f) { return std::ceil(f); }, {"f"})
      // Halves go to the even neighbour, as the engine rounds.
      .Static("Round", [](float f) { return std::nearbyint(f); }, {"f"})
      .Static("FloorToInt", [](float f) { return ValueMathToInt(std::floor(f)); }, {"f"})
      .Static("CeilToInt", [](float f) { return ValueMathToInt(std::ceil(f)); }, {"f"})
      .Static("RoundToInt", [](float f) { return ValueMathToInt(std::nearbyint(f)); }, {"f"});
  return b;
}

}  // namespace

void RegisterEngineValueLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: 2D ray", "", &ValueRay2DBinder);
  registry.AddBinder("engine: bounds", "", &ValueBoundsBinder);
  registry.AddBinder("engine: layer mask", "", &ValueLayerMaskBinder);
  registry.AddBinder("engine: animation key", "", &ValueKeyframeBinder);
  registry.AddBinder("engine: curve", "", &ValueCurveBinder);
  registry.AddBinder("engine: clip", "", &ValueClipBinder);
  registry.AddBinder("engine: math function set", "", &ValueMathfBinder);
}

}  // namespace Platform::Lua
